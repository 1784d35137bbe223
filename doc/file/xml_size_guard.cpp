/*
 * Measures an XML text from its raw bytes and stops at the first size limit it passes, without
 * checking that the text is well formed. Feed settles the unit width from the first two bytes,
 * rejoins units cut between calls and hands whole units to Scan. Scan runs through long stretches
 * in tight loops, leaves start tags to ScanStartTag and gives the remaining characters to Step,
 * the one-character state machine. All of them share the same state and counters, so a text may be
 * cut anywhere between calls, but its pieces must come in order and each text needs a guard of its
 * own.
 */
#include "doc/file/xml_size_guard.h"

#include <wx/intl.h>

namespace qb {

namespace {
// How the units of each form are read, and which of them start a character.
struct ByteUnits {
    static constexpr std::size_t kWidth = 1;
    static std::uint32_t At(const unsigned char* bytes, std::size_t i) { return bytes[i]; }
    // UTF-8 continuation bytes (10xxxxxx) do not count, so the limits are in characters: E2 82 AC
    // is three bytes but one character. No byte of a multi-byte UTF-8 character equals an ASCII
    // sign, so markup can be compared byte by byte.
    static bool Counts(std::uint32_t c) { return (c & 0xC0) != 0x80; }
};
struct Utf16LEUnits {
    static constexpr std::size_t kWidth = 2;
    static std::uint32_t At(const unsigned char* bytes, std::size_t i) {
        // The index is in units, not bytes: unit i takes bytes 2i and 2i + 1, which the caller
        // must have. The bytes 3C 00 give 0x3C, "<".
        return bytes[2 * i] | (std::uint32_t{bytes[2 * i + 1]} << 8);
    }
    // The second half of a surrogate pair does not count, so a pair is one character.
    static bool Counts(std::uint32_t c) { return c < 0xDC00 || c > 0xDFFF; }
};
struct Utf16BEUnits {
    static constexpr std::size_t kWidth = 2;
    static std::uint32_t At(const unsigned char* bytes, std::size_t i) {
        return (std::uint32_t{bytes[2 * i]} << 8) | bytes[2 * i + 1];
    }
    static bool Counts(std::uint32_t c) { return c < 0xDC00 || c > 0xDFFF; }
};

bool IsSpace(std::uint32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Numbers in messages with thousands separators, whatever the locale: "1,048,576".
wxString Grouped(std::size_t number) {
    wxString digits = wxString::Format("%zu", number);
    // The position is signed because a number of fewer than three digits starts it below zero,
    // where an unsigned one would wrap. For 1048576 the commas go in at 4 and then at 1, from the
    // right, so an insertion never shifts a position still to come.
    for (int at = static_cast<int>(digits.length()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}
}  // namespace

// Answers a clause for the caller to build a sentence around, empty when there is no breach.
// Limits are put in as grouped text, so a translation must keep the "%s" of its message.
wxString DescribeXmlLimit(ktXmlLimit limit) {
    switch (limit) {
        case ktXmlLimit::kNone:
            return wxString();
        case ktXmlLimit::kDocumentSize:
            return _("its content is larger than a document may be");
        case ktXmlLimit::kAttributeLength:
            return wxString::Format(_("one of its attributes is longer than %s characters"),
                                    Grouped(ktXmlLimits::kAttributeChars));
        case ktXmlLimit::kTextLength:
            return wxString::Format(_("one of its texts is longer than %s characters"),
                                    Grouped(ktXmlLimits::kTextChars));
        case ktXmlLimit::kNameLength:
            return wxString::Format(_("one of its element or attribute names is longer than %s characters"),
                                    Grouped(ktXmlLimits::kNameChars));
        case ktXmlLimit::kAttributeCount:
            return wxString::Format(_("one of its elements has more than %s attributes"),
                                    Grouped(ktXmlLimits::kAttributesPerElement));
        case ktXmlLimit::kElementCount:
            return wxString::Format(_("it has more than %s elements"), Grouped(ktXmlLimits::kElements));
        case ktXmlLimit::kItemCount:
            return wxString::Format(_("it has more than %s items"), Grouped(ktXmlLimits::kItems));
        case ktXmlLimit::kDepth:
            return wxString::Format(_("its elements are nested more than %s levels deep"),
                                    Grouped(ktXmlLimits::kDepth));
    }
    // Reached only by a value that is none of the enumerators.
    return wxString();
}

// The whole text goes through one Feed of a fresh guard, so nothing carries over from one check to
// the next.
ktXmlLimit ktXmlSizeGuard::Check(const unsigned char* bytes, std::size_t count) {
    ktXmlSizeGuard guard;
    return guard.Feed(bytes, count);
}

void ktXmlSizeGuard::DetectUnits(const unsigned char* bytes, std::size_t count) {
    // The two bytes may come in separate calls, so they are collected in the guard until both are
    // there.
    while (leadCount_ < 2 && count > 0) {
        lead_[leadCount_++] = *bytes++;
        --count;
    }
    if (leadCount_ < 2) return;
    const unsigned a = lead_[0];
    const unsigned b = lead_[1];
    // Either a byte-order mark or a "<" with its zero byte tells UTF-16 and its byte order.
    // Anything else is read byte by byte.
    if ((a == 0xFF && b == 0xFE) || (a == '<' && b == 0))
        units_ = Units::kUtf16LE;
    else if ((a == 0xFE && b == 0xFF) || (a == 0 && b == '<'))
        units_ = Units::kUtf16BE;
    else
        units_ = Units::kBytes;
}

ktXmlLimit ktXmlSizeGuard::Feed(const unsigned char* bytes, std::size_t count) {
    // A breach is final: later calls repeat it and read nothing more.
    if (breach_ != ktXmlLimit::kNone) return breach_;
    if (units_ == Units::kUnknown) {
        // One byte may already be held from an earlier call. Only the bytes taken from this call
        // are skipped below: one in that case, otherwise two.
        const std::size_t before = leadCount_;
        DetectUnits(bytes, count);
        // Nothing is measured before the second byte comes, so a text of a single byte ends here
        // without a breach.
        if (units_ == Units::kUnknown) return ktXmlLimit::kNone;
        // The bytes the detection kept go first, then the rest of this call's.
        const std::size_t taken = leadCount_ - before;
        const unsigned char lead[2] = {lead_[0], lead_[1]};
        // The unit form is known by now, so the two nested calls go straight to scanning and
        // cannot come back to this branch.
        leadCount_ = 0;
        if (const ktXmlLimit breach = Feed(lead, 2); breach != ktXmlLimit::kNone) return breach;
        return Feed(bytes + taken, count - taken);
    }
    if (units_ == Units::kBytes) return Scan<ByteUnits>(bytes, count);
    std::size_t i = 0;
    // A call may end in the middle of a UTF-16 unit. The odd byte waits in pendingByte_ (-1 when
    // there is none) and is joined with the first byte of the next call that brings one; an empty
    // call leaves it waiting.
    if (pendingByte_ >= 0 && count > 0) {
        const unsigned char joined[2] = {static_cast<unsigned char>(pendingByte_), bytes[0]};
        pendingByte_ = -1;
        i = 1;
        const ktXmlLimit breach =
            units_ == Units::kUtf16LE ? Scan<Utf16LEUnits>(joined, 2) : Scan<Utf16BEUnits>(joined, 2);
        if (breach != ktXmlLimit::kNone) return breach;
    }
    // Rounds down to whole units. With a byte pending and 5 bytes given, one byte completes the
    // pending unit, the other 4 are scanned and none is left; with 4 given, 2 are scanned and the
    // last one waits.
    const std::size_t whole = (count - i) & ~std::size_t{1};
    const ktXmlLimit breach = units_ == Units::kUtf16LE ? Scan<Utf16LEUnits>(bytes + i, whole)
                                                        : Scan<Utf16BEUnits>(bytes + i, whole);
    if (breach != ktXmlLimit::kNone) return breach;
    if (i + whole < count) pendingByte_ = bytes[i + whole];
    return ktXmlLimit::kNone;
}

template <class Decoder>
ktXmlLimit ktXmlSizeGuard::Scan(const unsigned char* bytes, std::size_t count) {
    // The count is in bytes and must cover whole units, because a remainder would be dropped here.
    // Each fast loop below has to leave the state and counters as Step would, since the end of the
    // data can hand the work over at any character.
    constexpr std::size_t width = Decoder::kWidth;
    const std::size_t units = count / width;
    std::size_t i = 0;
    while (i < units) {
        if (state_ == State::kText) {
            // Text is run through without the state machine, up to the "<" that ends it.
            std::size_t run = run_;
            std::size_t j = i;
            for (; j < units; ++j) {
                const std::uint32_t c = Decoder::At(bytes, j);
                if (c == '<') break;
                run += Decoder::Counts(c) ? 1 : 0;
            }
            run_ = run;
            // The limit is tested once per run rather than per character, so run_ may go well past
            // it before the breach is reported.
            if (run_ > ktXmlLimits::kTextChars) return Fail(ktXmlLimit::kTextLength);
            if (j == units) return ktXmlLimit::kNone;
            i = j;
            if (j > 0) previous_ = Decoder::At(bytes, j - 1);
            // A start tag's "<" and the first character of its name are taken together;
            // an end tag, comment, CDATA section or instruction goes to the state machine.
            if (j + 1 < units) {
                const std::uint32_t next = Decoder::At(bytes, j + 1);
                if (next != '/' && next != '!' && next != '?') {
                    ++counts_.openings;
                    if (StartElement() != ktXmlLimit::kNone) return breach_;
                    // For "<ab>" both "<" and "a" are consumed: StartElement has set the name's
                    // length to 1, and scanning goes on at "b".
                    i = j + 2;
                    continue;
                }
            }
        } else if (IsInStartTag(state_)) {
            // A start tag's names, values and the signs between them are most of a
            // document: they are taken in one loop of their own, up to the end of the tag.
            i = ScanStartTag<Decoder>(bytes, i, units);
            if (breach_ != ktXmlLimit::kNone) return breach_;
            if (i == units) return ktXmlLimit::kNone;
            if (state_ == State::kText) continue;
            // A value past the limit of values, which the state machine refuses.
        } else if (state_ == State::kEndTag) {
            // End tags' names are run through as well, up to the ">" that ends them.
            std::size_t run = run_;
            std::size_t j = i;
            for (; j < units; ++j) {
                const std::uint32_t c = Decoder::At(bytes, j);
                if (c == '>') break;
                run += Decoder::Counts(c) ? 1 : 0;
            }
            run_ = run;
            // Everything between "</" and ">" counts as the name, including white space before the
            // ">".
            if (run_ > ktXmlLimits::kNameChars) return Fail(ktXmlLimit::kNameLength);
            if (j == units) return ktXmlLimit::kNone;
            i = j;
        } else if (state_ == State::kCData) {
            // A stored value's markup is kept as a CDATA section: it is run through as
            // well, up to the "]]>" that closes it, which the state machine then reads.
            std::size_t run = run_;
            // The last two characters are carried in and out of the loop so that a "]]>" cut
            // between calls is still found. The loop stops before taking the ">", which leaves
            // both brackets in place for Step to recognise the end.
            std::uint32_t previous = previous_;
            std::uint32_t beforePrevious = beforePrevious_;
            std::size_t j = i;
            for (; j < units; ++j) {
                const std::uint32_t c = Decoder::At(bytes, j);
                if (c == '>' && previous == ']' && beforePrevious == ']') break;
                run += Decoder::Counts(c) ? 1 : 0;
                beforePrevious = previous;
                previous = c;
            }
            run_ = run;
            previous_ = previous;
            beforePrevious_ = beforePrevious;
            if (run_ > ktXmlLimits::kTextChars) return Fail(ktXmlLimit::kTextLength);
            if (j == units) return ktXmlLimit::kNone;
            i = j;
        }
        const std::uint32_t c = Decoder::At(bytes, i);
        if (Step(c, Decoder::Counts(c)) != ktXmlLimit::kNone) return breach_;
        ++i;
    }
    return ktXmlLimit::kNone;
}

template <class Decoder>
std::size_t ktXmlSizeGuard::ScanStartTag(const unsigned char* bytes, std::size_t i, std::size_t units) {
    // The state and its counts are kept in locals while the loop runs: stored in the
    // guard, each would be written back at every character. Each step changes them as
    // Step does; none of these states is inside a comment, CDATA section or instruction,
    // so the characters Step keeps for those ends need not be kept.
    State state = state_;
    std::size_t run = run_;
    std::size_t attributes = attributes_;
    // Only the values opened in this call, to be added to the running total. The other count is
    // per element and may have begun in an earlier call.
    std::size_t values = 0;
    bool slash = slashBeforeClose_;
    std::uint32_t quote = quote_;
    ktXmlLimit breach = ktXmlLimit::kNone;
    bool ended = false;
    while (i < units && breach == ktXmlLimit::kNone && !ended) {
        if (state == State::kValue) {
            std::size_t j = i;
            for (; j < units; ++j) {
                const std::uint32_t c = Decoder::At(bytes, j);
                if (c == quote) break;
                run += Decoder::Counts(c) ? 1 : 0;
            }
            if (run > ktXmlLimits::kAttributeChars) breach = ktXmlLimit::kAttributeLength;
            i = j;
            if (j == units || breach != ktXmlLimit::kNone) break;
            // A value follows any earlier "/", so that slash did not close the tag. Inside the
            // value itself "/" and ">" are plain characters.
            slash = false;
            state = State::kTag;
            ++i;
        } else if (state == State::kTag) {
            const std::uint32_t c = Decoder::At(bytes, i);
            if (IsSpace(c) || c == '=') {
                ++i;
            } else if (c == '"' || c == '\'') {
                // Past the limit the state machine refuses it.
                if (attributes + 1 > ktXmlLimits::kAttributesPerElement) break;
                ++attributes;
                ++values;
                quote = c;
                run = 0;
                state = State::kValue;
                ++i;
            } else if (c == '>') {
                ended = true;
                ++i;
            } else if (c == '/') {
                slash = true;
                ++i;
            } else {
                slash = false;
                run = 1;
                state = State::kAttributeName;
                ++i;
            }
        } else {
            // A name: the element's or an attribute's.
            std::size_t j = i;
            std::uint32_t c = 0;
            for (; j < units; ++j) {
                c = Decoder::At(bytes, j);
                if (IsSpace(c) || c == '=' || c == '/' || c == '>') break;
                run += Decoder::Counts(c) ? 1 : 0;
            }
            if (run > ktXmlLimits::kNameChars) breach = ktXmlLimit::kNameLength;
            i = j;
            if (j == units || breach != ktXmlLimit::kNone) break;
            // A name ended by ">" ends its tag as it is; by "/", the tag is empty unless
            // an attribute follows.
            if (c == '>') {
                slash = false;
                ended = true;
            } else if (c == '/') {
                slash = true;
            }
            // The character that ended the name is consumed as well. In "<br/>" the "/" is taken
            // here with the slash noted, and the ">" then ends the tag as an empty element.
            state = State::kTag;
            ++i;
        }
    }
    // The locals must be written back before StartTagEnded, which sets the state to text and the
    // run to 0; written afterwards, they would undo that.
    state_ = state;
    run_ = run;
    attributes_ = attributes;
    counts_.attributes += values;
    slashBeforeClose_ = slash;
    quote_ = quote;
    if (breach != ktXmlLimit::kNone) {
        Fail(breach);
    } else if (ended) {
        // The answer is not used: Scan looks at breach_ after this method returns, and so sees a
        // breach of the depth as well.
        StartTagEnded(slash);
    }
    return i;
}

ktXmlLimit ktXmlSizeGuard::StartElement() {
    if (++elements_ > ktXmlLimits::kElements) return Fail(ktXmlLimit::kElementCount);
    // The depth counts the elements already open, so the items are the elements at the third
    // level: in "<a><b><c/></b></a>" only "c" is one.
    if (depth_ == 2 && ++items_ > ktXmlLimits::kItems) return Fail(ktXmlLimit::kItemCount);
    attributes_ = 0;
    slashBeforeClose_ = false;
    // The first character of the name has already been read by the caller.
    run_ = 1;
    state_ = State::kName;
    return ktXmlLimit::kNone;
}

ktXmlLimit ktXmlSizeGuard::StartTagEnded(bool selfClosing) {
    state_ = State::kText;
    run_ = 0;
    // Only an element that stays open adds a level, which its end tag takes away again. An empty
    // one has no end tag to do so.
    if (!selfClosing && ++depth_ > ktXmlLimits::kDepth) return Fail(ktXmlLimit::kDepth);
    return ktXmlLimit::kNone;
}

ktXmlLimit ktXmlSizeGuard::Step(std::uint32_t c, bool counts) {
    // The two characters before this one are saved first, because the members move on before the
    // switch compares them.
    const std::uint32_t previous = previous_;
    const std::uint32_t beforePrevious = beforePrevious_;
    beforePrevious_ = previous_;
    previous_ = c;
    switch (state_) {
        case State::kText:
            if (c == '<') {
                ++counts_.openings;
                state_ = State::kOpen;
            } else if (counts && ++run_ > ktXmlLimits::kTextChars) {
                return Fail(ktXmlLimit::kTextLength);
            }
            break;
        case State::kOpen:
            run_ = 0;
            if (c == '/') {
                state_ = State::kEndTag;
            } else if (c == '!') {
                state_ = State::kBang;
            } else if (c == '?') {
                state_ = State::kInstruction;
                // Forgets the opening "?", so that "<?>" is not taken for a complete instruction.
                previous_ = 0;
            } else {
                return StartElement();
            }
            break;
        case State::kName:
        case State::kAttributeName:
            if (IsSpace(c) || c == '=') {
                state_ = State::kTag;
            } else if (c == '/') {
                slashBeforeClose_ = true;
                state_ = State::kTag;
            } else if (c == '>') {
                return StartTagEnded(false);
            } else if (counts && ++run_ > ktXmlLimits::kNameChars) {
                return Fail(ktXmlLimit::kNameLength);
            }
            break;
        case State::kTag:
            if (c == '>') return StartTagEnded(slashBeforeClose_);
            if (c == '/') {
                slashBeforeClose_ = true;
            } else if (c == '"' || c == '\'') {
                if (++attributes_ > ktXmlLimits::kAttributesPerElement) return Fail(ktXmlLimit::kAttributeCount);
                ++counts_.attributes;
                quote_ = c;
                run_ = 0;
                state_ = State::kValue;
            } else if (!IsSpace(c) && c != '=') {
                slashBeforeClose_ = false;
                run_ = 1;
                state_ = State::kAttributeName;
            }
            break;
        case State::kValue:
            if (c == quote_) {
                slashBeforeClose_ = false;
                state_ = State::kTag;
            } else if (counts && ++run_ > ktXmlLimits::kAttributeChars) {
                return Fail(ktXmlLimit::kAttributeLength);
            }
            break;
        case State::kEndTag:
            if (c == '>') {
                // An end tag without an open element must not take the unsigned-style count below
                // zero.
                if (depth_ > 0) --depth_;
                run_ = 0;
                state_ = State::kText;
            } else if (counts && ++run_ > ktXmlLimits::kNameChars) {
                return Fail(ktXmlLimit::kNameLength);
            }
            break;
        case State::kBang:
            // The opening characters must not count towards the closing ones: in "<!-->" only one
            // dash follows the first, so the comment stays open.
            previous_ = 0;
            beforePrevious_ = 0;
            state_ = c == '-' ? State::kComment : c == '[' ? State::kCData : State::kDeclaration;
            break;
        case State::kComment:
            // The contents of comments count towards no limit of length.
            if (c == '>' && previous == '-' && beforePrevious == '-') state_ = State::kText;
            break;
        case State::kCData:
            // A CDATA section is text: it counts towards the text around it.
            if (c == '>' && previous == ']' && beforePrevious == ']') {
                state_ = State::kText;
            } else if (counts && ++run_ > ktXmlLimits::kTextChars) {
                return Fail(ktXmlLimit::kTextLength);
            }
            break;
        case State::kDeclaration:
            // Only a document type declaration starts so; the parser refuses it.
            if (c == '>') state_ = State::kText;
            break;
        case State::kInstruction:
            if (c == '>' && previous == '?') state_ = State::kText;
            break;
    }
    return ktXmlLimit::kNone;
}

}  // namespace qb
