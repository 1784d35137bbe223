#include "ui/modes/edit/edit_clipboard.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "engine/expr/streams/hb_buf_object.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/layout_options.h"
#include "engine/notation/editor/formula_editor.h"
#include "engine/notation/mathml/content_mathml_reader.h"
#include "engine/notation/mathml/presentation_mathml_reader.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/data_object_factory.h"
#include "ui/drawview/opened_clipboard.h"
#include "ui/notation/math_drawing.h"
#include "ui/notation/math_style.h"

namespace qb::ktEditClipboard {

namespace {

// Typeset notation that leaves the edit (MathML text and picture): the definitions of
// intermediate variables shown, radian trigonometry kept, seven digits.
constexpr LayoutOptions kExportedNotation{true, false, 7, true};
// Digits of an expression written as text: enough that the text reads back as the value.
constexpr int32_t kTextDigits = 15;
// Clipboard contents are outside input. A formula is never this long; a larger text or
// expression image is refused rather than typed in character by character.
constexpr std::size_t kMaxPastedTextLength = std::size_t{1} << 16;
constexpr std::size_t kMaxExpressionImageBytes = std::size_t{16} << 20;
// Blank pixels around the picture, so that other programs do not crop the glyphs.
constexpr int kPictureMargin = 2;

const wchar_t kMathMLDeclaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

// The program's own format for one expression, registered by name: every edit and every
// instance of the program asks for the same name and so gets the same format.
wxDataFormat SymExpressionFormat() { return wxDataFormat(wxS("SymExpression")); }

// The selected part's expression; none without a selection, when it does not parse or
// when it parses to an empty value.
std::optional<SymExpression> SelectedExpression(const FormulaEditor& model) {
    SymExpression expression;
    if (!model.SelectionToExpression(expression) || expression.IsEmpty()) return std::nullopt;
    return expression;
}

// --- Copy ---------------------------------------------------------------------------------

std::unique_ptr<wxCustomDataObject> MakeExpressionObject(const SymExpression& expression) {
    const CountedRef<HBBufObject> image = SymExpressionToMemory(expression);
    auto object = std::make_unique<wxCustomDataObject>(SymExpressionFormat());
    object->SetData(static_cast<std::size_t>(image->Length()), image->Data());
    return object;
}

// The style of pictures that leave the program: the font and colour that expressions get
// by default, so the picture looks like a fresh expression item.
dvMathStyle PictureStyle() {
    const ktDisplayProperties defaults;
    dvMathStyle style;
    const wxFont font = MakeFont(defaults.GetTextFont(kExpressionDisplayKind));
    if (font.IsOk()) style.SetFont(font);
    style.SetColour(ToWxColour(defaults.GetTextColor(kExpressionDisplayKind)));
    return style;
}

// The expression's notation drawn on white; null when it has nothing to draw.
std::unique_ptr<wxBitmapDataObject> MakePictureObject(const SymExpression& expression) {
    const MUIRef tree = expression.Object()->BuildLayout(kExportedNotation);
    if (!tree) return nullptr;
    const dvMathStyle style = PictureStyle();
    wxSize size;
    {
        wxBitmap probe(1, 1);
        wxMemoryDC memory(probe);
        dvDC dc(&memory);
        size = GetLayoutSize(dc, tree, style);
    }
    if (size.x <= 0 || size.y <= 0) return nullptr;
    wxBitmap bitmap(size.x + 2 * kPictureMargin, size.y + 2 * kPictureMargin, 24);
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        dvDC dc(&memory);
        DrawLayoutCentred(dc, tree, wxPoint(bitmap.GetWidth() / 2, bitmap.GetHeight() / 2),
                          style);
    }
    return std::make_unique<wxBitmapDataObject>(bitmap);
}

// Hands the objects to the clipboard as one composite, the first one the preferred
// format; nothing is put there (and the clipboard keeps what it had) without objects.
void PutOnClipboard(std::vector<std::unique_ptr<wxDataObjectSimple>> objects) {
    if (objects.empty()) return;
    const OpenedClipboard clipboard;
    if (!clipboard.IsOpen()) return;
    auto composite = std::make_unique<wxDataObjectComposite>();
    for (std::unique_ptr<wxDataObjectSimple>& object : objects)
        composite->Add(object.release(), composite->GetFormatCount() == 0);
    wxTheClipboard->SetData(composite.release());
}

// --- Paste --------------------------------------------------------------------------------

// The expression the clipboard offers in the program's own format; none when it offers
// none, an empty or oversized one, or bytes that do not read as one expression.
std::optional<SymExpression> ClipboardExpression() {
    const wxDataFormat format = SymExpressionFormat();
    if (!wxTheClipboard->IsSupported(format)) return std::nullopt;
    wxCustomDataObject object(format);
    if (!wxTheClipboard->GetData(object)) return std::nullopt;
    const std::size_t size = object.GetSize();
    if (size == 0 || size > kMaxExpressionImageBytes || object.GetData() == nullptr)
        return std::nullopt;
    const std::span<const std::uint8_t> image(static_cast<const std::uint8_t*>(object.GetData()),
                                              size);
    try {
        SymExpression expression = SymExpressionFromMemory(image);
        if (expression.IsEmpty()) return std::nullopt;
        return expression;
    } catch (const std::exception&) {
        // Bytes from another program or a damaged copy: as if the format were not offered.
        return std::nullopt;
    }
}

// The plain text the clipboard offers; none when it offers none, an empty or an
// oversized one.
std::optional<std::wstring> ClipboardText() {
    if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && !wxTheClipboard->IsSupported(wxDF_TEXT))
        return std::nullopt;
    wxTextDataObject object;
    if (!wxTheClipboard->GetData(object)) return std::nullopt;
    std::wstring text = object.GetText().ToStdWstring();
    if (text.empty() || text.size() > kMaxPastedTextLength) return std::nullopt;
    return text;
}

// True when the text holds "<math" with a ">" somewhere after it, no NUL between: what
// the pattern "<math.*>" finds, without a backtracking regular expression over text of
// any length.
bool LooksLikeMathML(const std::wstring& text) {
    std::size_t start = text.find(L"<math");
    while (start != std::wstring::npos) {
        std::size_t i = start + 5;
        for (; i < text.size() && text[i] != L'\0'; ++i)
            if (text[i] == L'>') return true;
        if (i >= text.size()) return false;
        start = text.find(L"<math", i + 1);
    }
    return false;
}

ktEditCommand InsertExpressionCommand(SymExpression expression) {
    ktEditCommand command = ktEditCommand::Simple(ktEditCommand::InsertExpression);
    command.expression = std::move(expression);
    return command;
}

ktEditCommand InsertNotationCommand(MUIRef notation) {
    ktEditCommand command = ktEditCommand::Simple(ktEditCommand::InsertNotation);
    command.notation = std::move(notation);
    return command;
}

// MathML text as the command it becomes: the value of content MathML, else the typeset
// form of presentation MathML; none when neither reader takes the text or it holds no
// math element. Both readers refuse document types and entities, so the text can never
// make them read a file.
std::optional<ktEditCommand> MathMLCommand(const std::wstring& text) {
    try {
        SymExpression expression;
        if (ParseContentMathML(expression, text, true) && !expression.IsEmpty())
            return InsertExpressionCommand(std::move(expression));
        MUIRef notation;
        if (ParsePresentationMathML(text, notation) && notation && !notation->IsEmpty())
            return InsertNotationCommand(std::move(notation));
    } catch (const std::exception&) {
        // Markup the engine cannot evaluate (simplifying a hostile expression can fail
        // deep inside the algebra): the text is pasted as text instead.
    }
    return std::nullopt;
}

}  // namespace

void CopyText(const FormulaEditor* model) {
    if (model == nullptr) return;
    const std::optional<SymExpression> expression = SelectedExpression(*model);
    if (!expression) return;
    std::vector<std::unique_ptr<wxDataObjectSimple>> objects;
    objects.push_back(std::make_unique<wxTextDataObject>(expression->ToText(kTextDigits)));
    PutOnClipboard(std::move(objects));
}

void CopyNotation(const FormulaEditor* model) {
    if (model == nullptr) return;
    std::vector<std::unique_ptr<wxDataObjectSimple>> objects;
    const std::optional<SymExpression> expression = SelectedExpression(*model);
    if (expression) objects.push_back(MakeExpressionObject(*expression));
    std::wstring mathML;
    if (model->SelectionToMathML(mathML, kExportedNotation) && !mathML.empty())
        objects.push_back(std::make_unique<wxTextDataObject>(kMathMLDeclaration + mathML));
    if (expression) {
        if (std::unique_ptr<wxBitmapDataObject> picture = MakePictureObject(*expression)) {
            objects.push_back(std::move(picture));
            // The same notation for drawing and office programs, which scale what they paste.
            for (std::unique_ptr<wxDataObjectSimple>& vector : ktDataObjectFactory::CreateExpressionVectorObjects(*expression))
                objects.push_back(std::move(vector));
        }
    }
    PutOnClipboard(std::move(objects));
}

std::vector<ktEditCommand> PasteText(const FormulaEditor* model) {
    std::vector<ktEditCommand> commands;
    if (model == nullptr) return commands;
    const OpenedClipboard clipboard;
    if (!clipboard.IsOpen()) return commands;
    if (const std::optional<SymExpression> expression = ClipboardExpression()) {
        commands.push_back(ktEditCommand::Text(expression->ToText(kTextDigits)));
    } else if (std::optional<std::wstring> text = ClipboardText()) {
        commands.push_back(ktEditCommand::Text(std::move(*text)));
    }
    return commands;
}

std::vector<ktEditCommand> PasteNotation(const FormulaEditor* model) {
    std::vector<ktEditCommand> commands;
    if (model == nullptr) return commands;
    const OpenedClipboard clipboard;
    if (!clipboard.IsOpen()) return commands;
    if (std::optional<SymExpression> expression = ClipboardExpression()) {
        commands.push_back(InsertExpressionCommand(std::move(*expression)));
        return commands;
    }
    std::optional<std::wstring> text = ClipboardText();
    if (!text) return commands;
    std::optional<ktEditCommand> fromMathML;
    if (LooksLikeMathML(*text)) fromMathML = MathMLCommand(*text);
    commands.push_back(fromMathML ? std::move(*fromMathML) : ktEditCommand::Text(std::move(*text)));
    return commands;
}

}  // namespace qb::ktEditClipboard
