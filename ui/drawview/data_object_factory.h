#pragma once

// ktDataObjectFactory: the data objects the draw view puts on the system clipboard. The
// figure travels in the program's own format "XML" (the selected items as document text,
// UTF-16LE, exactly what the document writer gives for a selection); one selected result
// goes out as text in one of ten forms (MathML, or the input of another algebra system, or
// the program's own linear syntax); a label or table as its plain text; and the typeset
// values of one selected item as a picture. The makers only build objects: opening the
// clipboard and choosing what to offer is the caller's.

#include <memory>
#include <string>
#include <vector>

#include <wx/dataobj.h>

namespace qb {

class ktDoc;
class SymExpression;

namespace ktDataObjectFactory {

// The notations of a copied result, by their command's form code.
enum ResultForm {
    kMathMLSemantics = 0,  // presentation and content MathML in one "semantics" element
    kContentMathML = 1,
    kPresentationMathML = 2,
    kMathematicaInput = 3,
    kMapleInput = 4,
    kDeriveInput = 5,
    kMupadInput = 6,
    kMaximaInput = 7,
    kNspireInput = 8,
    kLinearInput = 9,  // the program's own input syntax, 15 significant digits
};

// The program's figure format, registered by name so that every instance of the program
// (and every document) meets the same format.
wxDataFormat GetXMLDataFormat();

// The selected items as document text in the "XML" format; null when the writer fails or
// nothing is selected.
std::unique_ptr<wxCustomDataObject> CreateXMLDataObject(const ktDoc& document);

// The first complete result among the selected items, in document order, written in the
// form; a selected annotation gives its formula. Empty when there is none. Forms other
// than 0 take the result's form for the document's angle mode.
std::wstring ResultText(ktDoc& document, int form);
// ResultText as a text object; null when the text is empty.
std::unique_ptr<wxTextDataObject> CreateMathMLDataObject(ktDoc& document, int form);

// The text of the single selected label, or the single selected table as text (cells
// separated by tabs, rows by line feeds); empty otherwise.
std::wstring ItemText(ktDoc& document);
std::unique_ptr<wxTextDataObject> CreateItemTextDataObject(ktDoc& document);

// The typeset values of the single selected item (each value form, one under another, in
// the default font and colour of expressions on white), or the formula of a selected
// annotation; null when it has none.
std::unique_ptr<wxBitmapDataObject> CreateSelectionBitmapDataObject(ktDoc& document);

// Vector pictures, in the clipboard formats that drawing and office programs read: SVG
// under its media type, and the enhanced metafile under both names it goes by.
wxDataFormat GetSvgDataFormat();
std::vector<wxDataFormat> GetEmfDataFormats();
// The picture's SVG text and metafile bytes as one clipboard object per format; an empty
// picture gives no objects of its formats.
std::vector<std::unique_ptr<wxDataObjectSimple>> CreateVectorPictureObjects(const std::string& svg,
                                                                            const std::vector<unsigned char>& emf);
// The picture CreateSelectionBitmapDataObject draws, as vector pictures; none when it has
// nothing to draw.
std::vector<std::unique_ptr<wxDataObjectSimple>> CreateSelectionVectorObjects(ktDoc& document);
// The one expression typeset as the selection's pictures are, as vector pictures; none
// for an empty expression.
std::vector<std::unique_ptr<wxDataObjectSimple>> CreateExpressionVectorObjects(const SymExpression& expression);

}  // namespace ktDataObjectFactory

}  // namespace qb
