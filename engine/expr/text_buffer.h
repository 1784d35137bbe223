#pragma once

// The buffer a printer writes a whole text into. A large result is printed again and
// again (exported to several systems, copied in several forms, refused at the text
// limit by each printer in turn); writing each of those texts into a new string grows
// it by doubling, which copies the text and maps fresh memory at every step. The
// calling thread keeps one buffer for that instead: a text is written into memory the
// thread has written before and handed out in a string of its own size. A printer that
// runs while the thread's buffer is in use (a kind whose text holds an operand's text
// by value) writes into a string of its own.

#include <cstddef>
#include <string>

namespace qb {

class TextBuffer {
  public:
    // Borrows the thread's buffer, emptied, unless another TextBuffer holds it.
    TextBuffer();
    // Gives the buffer back, emptied; one that grew past kKeptCapacity is released.
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    std::wstring& Text() noexcept { return *text_; }
    // The text written, held to the printers' limit (text_limit.h), in a string of its
    // own size.
    std::wstring Take();

    // Characters of the largest buffer a thread keeps between texts (8 MB).
    static constexpr std::size_t kKeptCapacity = std::size_t{1} << 21;

  private:
    std::wstring own_;
    std::wstring* text_;
    bool borrowed_;
};

// The text write appends to an empty text, written in a TextBuffer.
template <class Write>
std::wstring WriteNewText(Write&& write) {
    TextBuffer buffer;
    write(buffer.Text());
    return buffer.Take();
}

}  // namespace qb
