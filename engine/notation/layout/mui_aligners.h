#pragma once

// Small combiners of boxes used by measuring: each sets offsets of the second box
// relative to the first and the size of the result box. Fields an aligner does not
// name are left as they were. The result box is often the measuring object's own
// box, and the first box often a copy of it taken just before the call.

#include "engine/notation/layout/mui_object.h"

namespace qb {

class MUIAligner {
  public:
    virtual ~MUIAligner() = default;
    virtual void Align(MUIBox& first, MUIBox& second, MUIBox& result) const = 0;
};

// The second box right after the first, g apart.
class RowAligner : public MUIAligner {
  public:
    explicit RowAligner(int32_t gap) : gap_(gap) {}
    void Align(MUIBox& first, MUIBox& second, MUIBox& result) const override;

  private:
    int32_t gap_;
};

// The second box g below the first; the axis in the middle of the gap.
class ColumnAligner : public MUIAligner {
  public:
    explicit ColumnAligner(int32_t gap) : gap_(gap) {}
    void Align(MUIBox& first, MUIBox& second, MUIBox& result) const override;

  private:
    int32_t gap_;
};

// A raised script (second) overlapping its base (first) by the shift.
class SuperscriptAligner : public MUIAligner {
  public:
    explicit SuperscriptAligner(int32_t shift) : shift_(shift) {}
    void Align(MUIBox& first, MUIBox& second, MUIBox& result) const override;

  private:
    int32_t shift_;
};

// A lowered script (second) starting the shift above its base's bottom.
class SubscriptAligner : public MUIAligner {
  public:
    explicit SubscriptAligner(int32_t shift) : shift_(shift) {}
    void Align(MUIBox& first, MUIBox& second, MUIBox& result) const override;

  private:
    int32_t shift_;
};

// The second box's axis on the first's.
void AlignAxes(MUIBox& first, MUIBox& second, MUIBox& result);
// The lower box centred on the taller one.
void CenterVertically(MUIBox& first, MUIBox& second, MUIBox& result);
// The narrower box centred on the wider one.
void CenterHorizontally(MUIBox& first, MUIBox& second, MUIBox& result);

}  // namespace qb
