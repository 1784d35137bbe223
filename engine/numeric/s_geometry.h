#pragma once

namespace qb {

// Common base of the numeric geometry values (vectors, points, lines, rectangles, circles,
// conics, forms, transforms). It carries no data; its only virtual operation is the destructor,
// so a value may be destroyed through a pointer to the base. The derived classes add no virtual
// operations and own no resources.
//
// The virtual destructor gives every derived value a vtable pointer, so these values are not
// trivially copyable in the language's sense; they are still cheap, heap-free and nothrow to
// copy, which the derived headers assert.
class s_geometry {
public:
    virtual ~s_geometry() = default;

protected:
    s_geometry() = default;
    s_geometry(const s_geometry&) = default;
    s_geometry& operator=(const s_geometry&) = default;
};

}  // namespace qb
