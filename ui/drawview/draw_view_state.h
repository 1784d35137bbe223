#pragma once

// The draw view's state inside the document text: where the world's origin lies on the
// page, the world's scale, whether axes and grid show and, in files, zoom and pan. The
// document writes it after everything else; once the items are loaded, every view reads
// the same text again with a parser that knows only the view's four elements.

#include "doc/file/xml_parser.h"

namespace qb {

class ktDrawView;

class ktDrawViewXmlParser final : public ktXMLParser {
  public:
    // The base of the parser's four handlers ("document", "draw_view", "geometry",
    // "display"); every other element of the text is passed over.
    class ktDrawViewXmlHandler : public ktXMLHandler {
      public:
        explicit ktDrawViewXmlHandler(ktDrawViewXmlParser& parser) : parser_(&parser) {}

      protected:
        ktDrawViewXmlParser& Parser() const { return *parser_; }

      private:
        ktDrawViewXmlParser* parser_;
    };

    // The view may be null: the text is then only read.
    explicit ktDrawViewXmlParser(ktDrawView* view);

    ktDrawView* GetView() const noexcept { return view_; }
    // Whether the elements read now are inside a "draw_view" element; "geometry" and
    // "display" elsewhere are ignored.
    bool IsInsideDrawView() const noexcept { return insideDrawView_; }
    void SetInsideDrawView(bool inside) noexcept { insideDrawView_ = inside; }
    // Whether a "display" element of the text gave the view its zoom and pan.
    bool HasRestoredDisplay() const noexcept { return restoredDisplay_; }
    void SetRestoredDisplay() noexcept { restoredDisplay_ = true; }

  private:
    ktDrawView* view_;
    bool insideDrawView_ = false;
    bool restoredDisplay_ = false;
};

}  // namespace qb
