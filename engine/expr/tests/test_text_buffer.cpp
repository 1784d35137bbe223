// The buffer the printers write whole texts into: one per thread, lent to one writer at
// a time, emptied between texts, and not kept once it has grown very large.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/text_buffer.h"
#include "engine/expr/text_limit.h"

namespace qb {
namespace test_text_buffer {

// A text written while another is being written (a kind that prints its operand's
// text by value inside a tree written in place) is its own, and leaves the outer
// text as it was.
TEST(TextBuffer, ATextWrittenInsideAnotherIsItsOwn) {
    const std::wstring outer = WriteNewText([](std::wstring& out) {
        out += L"f(";
        out += WriteNewText([](std::wstring& inner) { inner += L"a+b"; });
        out += L")";
    });
    EXPECT_EQ(outer, L"f(a+b)");
}

// A refused text leaves nothing behind for the next one, and the buffer is free again.
TEST(TextBuffer, ARefusedTextLeavesTheBufferEmptyAndFree) {
    {
        const TextLimitScope limit(4);
        EXPECT_THROW(WriteNewText([](std::wstring& out) { out += L"too long"; }),
                     AlgebraException);
    }
    EXPECT_THROW(WriteNewText([](std::wstring& out) {
                     out += L"half";
                     throw std::runtime_error("a writer fails");
                 }),
                 std::runtime_error);
    TextBuffer next;
    EXPECT_TRUE(next.Text().empty());
    next.Text() += L"x";
    EXPECT_EQ(next.Take(), L"x");
}

// The text handed out has its own size, not the buffer's, and a buffer grown past the
// kept size is given back to the system.
TEST(TextBuffer, AVeryLargeBufferIsNotKept) {
    const std::wstring small = WriteNewText([](std::wstring& out) {
        out.reserve(1000);
        out += L"x";
    });
    EXPECT_EQ(small, L"x");
    EXPECT_LT(small.capacity(), 1000u);
    const std::wstring large = WriteNewText(
        [](std::wstring& out) { out.assign(TextBuffer::kKeptCapacity + 1, L'y'); });
    EXPECT_EQ(large.size(), TextBuffer::kKeptCapacity + 1);
    TextBuffer next;
    EXPECT_LE(next.Text().capacity(), TextBuffer::kKeptCapacity);
}

}  // namespace test_text_buffer
}  // namespace qb
