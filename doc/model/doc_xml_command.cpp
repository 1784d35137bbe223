/*
 * Moves one snapshot between a plain and a zlib-compressed buffer and hands it to the document for
 * restoring. A snapshot starts either in the buffer from AllocatePlain, which Compress later
 * shrinks, or as compressed bytes through AdoptFileText. Both buffers stand for the same text, and
 * plainCount_ is its expanded size in either form, so it outlives the plain bytes and Decompress
 * depends on it.
 */
#include "doc/model/doc_xml_command.h"

#include "doc/model/doc.h"

#include <zlib.h>

namespace qb {

ktDocXmlCommand::ktDocXmlCommand(ktDoc* document, const wxString& name)
    : document_(document), name_(name) {}

bool ktDocXmlCommand::Do() {
    // A zero count means no snapshot in either form; a compressed one still has its count.
    if (plainCount_ == 0 || document_ == nullptr) return false;
    return document_->RestoreSnapshot(*this);
}

unsigned char* ktDocXmlCommand::AllocatePlain(std::uint32_t n) {
    if (n == 0) return plain_.empty() ? nullptr : plain_.data();
    // Free also zeroes plainCount_, so the new count has to be set after it.
    Free();
    plain_.assign(n, 0);
    plainCount_ = n;
    return plain_.data();
}

void ktDocXmlCommand::Compress() {
    if (!compressed_.empty() || plain_.empty()) return;
    // compressBound is zlib's own worst case for one-shot compression.
    uLongf size = compressBound(static_cast<uLong>(plain_.size()));
    std::vector<unsigned char> scratch(size);
    if (compress(scratch.data(), &size, plain_.data(), static_cast<uLong>(plain_.size())) != Z_OK)
        return;
    // compress has replaced the bound in size with the number of bytes really written.
    scratch.resize(size);
    scratch.shrink_to_fit();
    compressed_ = std::move(scratch);
    plain_.clear();
    // clear alone would keep the capacity, and with it the memory.
    plain_.shrink_to_fit();
}

bool ktDocXmlCommand::Decompress() {
    if (!plain_.empty()) return true;
    if (compressed_.empty() || plainCount_ == 0) return false;
    // Expanding into a local buffer leaves plain_ empty on failure, so damaged bytes never pass
    // for a snapshot.
    std::vector<unsigned char> expanded(plainCount_);
    uLongf size = plainCount_;
    const int status = uncompress(expanded.data(), &size, compressed_.data(),
                                  static_cast<uLong>(compressed_.size()));
    // A snapshot that expands to another size than it was made from is damaged too.
    if (status != Z_OK || size != plainCount_) return false;
    plain_ = std::move(expanded);
    return true;
}

void ktDocXmlCommand::AdoptFileText(std::vector<unsigned char> compressed, std::uint32_t plainCount) {
    Free();
    compressed_ = std::move(compressed);
    plainCount_ = compressed_.empty() ? 0 : plainCount;
    fileText_ = !compressed_.empty();
}

void ktDocXmlCommand::DropPlain() {
    if (compressed_.empty()) return;
    plain_.clear();
    plain_.shrink_to_fit();
}

const unsigned char* ktDocXmlCommand::GetPlain() {
    if (plain_.empty() && !Decompress()) return nullptr;
    return plain_.data();
}

void ktDocXmlCommand::Free() {
    fileText_ = false;
    plain_.clear();
    plain_.shrink_to_fit();
    compressed_.clear();
    compressed_.shrink_to_fit();
    plainCount_ = 0;
}

void ktDocXmlCommand::CorruptCompressedByteForTesting(std::size_t index) {
    if (index < compressed_.size()) compressed_[index] ^= 0xFF;
}

}  // namespace qb
