#pragma once

// One place that decides how every XML parse of the program treats untrusted text:
// the MathML DOM reader and the event-driven document reader are configured here, so
// that both refuse the same things.
//
// XML reaches the program from files, the clipboard (any program can offer it) and
// downloaded figures. The parser's defaults would fetch external DTDs and entities
// (local files or URLs) and expand entities without bound. So:
//   - a document type declaration is refused outright (the program's own texts never
//     carry one), hence no internal or external entities and no entity expansion;
//   - as a second line, external DTD loading and the default entity resolution are
//     off, every entity request is answered with an empty text, and an expansion
//     limit is set;
//   - no validation, schema loading or namespace processing;
//   - texts longer than a caller-given size and elements nested deeper than a
//     caller-given depth are refused.

#include <memory>
#include <stdexcept>
#include <string>
#include <xercesc/parsers/SAXParser.hpp>

namespace xercesc_3_2 {
class DOMConfiguration;
}  // namespace xercesc_3_2

namespace qb::xml_input {

// Starts Xerces-C for the process on first use (thread-safe); later calls do nothing.
// The application may also initialise the library itself: both count.
void EnsureXmlLibrary();

// Entity expansions the parser allows in one text. No accepted text has an entity to
// expand (a declaration would need a DTD); the limit only backs up that refusal.
inline constexpr unsigned int kMaxEntityExpansions = 100;

// Sets up a DOM builder's configuration for untrusted text (see the file comment).
void ConfigureUntrustedDom(xercesc_3_2::DOMConfiguration& config);

// Why an untrusted text was refused before or during its parse.
class RefusedXml : public std::runtime_error {
  public:
    explicit RefusedXml(const std::string& why) : std::runtime_error(why) {}
};

// The SAX parser of the program's event-driven readers, set up for untrusted text at
// construction. A document type declaration throws RefusedXml out of parse(), before
// any part of the declaration (internal subset or external DTD) is read.
class UntrustedSaxParser : public xercesc_3_2::SAXParser {
  public:
    UntrustedSaxParser();
    UntrustedSaxParser(const UntrustedSaxParser&) = delete;
    UntrustedSaxParser& operator=(const UntrustedSaxParser&) = delete;
    ~UntrustedSaxParser() override;

    void doctypeDecl(const xercesc_3_2::DTDElementDecl& elemDecl, const XMLCh* const publicId,
                     const XMLCh* const systemId, const bool hasIntSubset,
                     const bool hasExtSubset) override;

  private:
    class EmptyEntityResolver;
    // Owned here: the parser keeps pointers to both.
    std::unique_ptr<xercesc_3_2::SecurityManager> security_;
    std::unique_ptr<EmptyEntityResolver> resolver_;
};

}  // namespace qb::xml_input
