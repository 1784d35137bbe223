/*
 * Runs the settings dialogs for exporting a page or applet, with one property grid that the base
 * class fills and the concrete dialogs extend. Build loads the layout, takes the remembered folder
 * into the settings, then lets the virtual hooks add rows around the input and output groups. From
 * then on the grid holds the user's edits, and rows are found again by their translated labels.
 * Validate checks the grid and stores the dialog's own fields; ApplyToSettings follows and
 * rewrites the input and output entries, and the folder is saved last. The save reads the path
 * Validate stored.
 */
#include "ui/export/export_dialogs.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/xrc/xmlres.h>

#include "doc/model/doc.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/nodes/rv_variable.h"
#include "ui/export/applet_file.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

namespace {

constexpr const char* kLayoutName = "EXPORT_SETTINGS_DIALOG";
constexpr const char* kGridName = "EXPORT_GRID";
constexpr const char* kSettingsGroup = "/Settings";

// Row labels; children are addressed as "<group>.<label>".
wxString ShowInExport() { return wxGetTranslation(wxS("Show in Export")); }
wxString LabelRow() { return wxGetTranslation(wxS("Label")); }
wxString UiTypeRow() { return wxGetTranslation(wxS("UI Type")); }
wxString SliderChoice() { return wxGetTranslation(wxS("Slider")); }
wxString TextBoxChoice() { return wxGetTranslation(wxS("Text Box")); }
wxString OutputDirectoryRow() { return wxGetTranslation(wxS("Output Directory")); }
wxString AppletNameRow() { return wxGetTranslation(wxS("Applet Name")); }
wxString FileNameRow() { return wxGetTranslation(wxS("File Name")); }
wxString TitleRow() { return wxGetTranslation(wxS("Webpage Title")); }
wxString HeaderRow() { return wxGetTranslation(wxS("Webpage Header Text")); }
wxString FooterRow() { return wxGetTranslation(wxS("Webpage Footer Text")); }
wxString FormRow(const wxString& form) { return wxString::Format(wxGetTranslation(wxS("Display %s input")), form); }

// Groups repeat the same child labels, so a child is found only through its group: Child("t",
// "Label") is "t.Label".
wxString Child(const wxString& group, const wxString& label) { return group + wxS(".") + label; }

wxPGProperty* CheckRow(const wxString& label, bool on) {
    // wxPG_LABEL makes the label double as the row's name, which is what FindRow later searches
    // for.
    auto* row = new wxBoolProperty(label, wxPG_LABEL, on);
    row->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
    return row;
}

}  // namespace

// --- The common dialog -------------------------------------------------------------------

ktExportDialog::ktExportDialog(wxWindow* parent, ktDoc* document, ktExportSettings& settings)
    : document_(document), settings_(settings) {
    // Only the parent is noted here; the window is made when Build loads the layout into this
    // object. The rows wait until then too, because a base constructor could not dispatch to the
    // derived dialog's virtual methods.
    SetParent(parent);
}

int ktExportDialog::ShowMessage(const wxString& message, const wxString& caption, long style) const {
    if (messenger_) return messenger_(message, caption, style);
    return wxMessageBox(message, caption, style, const_cast<ktExportDialog*>(this));
}

bool ktExportDialog::Refuse(const wxString& message) const {
    ShowMessage(message, wxGetTranslation(wxS("Export Error")), wxOK | wxICON_ERROR);
    return false;
}

bool ktExportDialog::AcceptOverwrite(const wxString& path, const wxString& shownName) const {
    // A new file needs no question. For an existing one only wxYES goes on; any other answer, wxOK
    // included, counts as a no.
    if (!wxFileName::FileExists(path)) return true;
    const wxString question =
        wxString::Format(wxGetTranslation(wxS("The file %s already exists.  Do you want to overwrite it?")), shownName);
    return ShowMessage(question, wxGetTranslation(wxS("Export Warning")), wxYES_NO | wxICON_WARNING) == wxYES;
}

wxString ktExportDialog::GetDocumentBaseName() const {
    return document_ != nullptr ? wxFileName(document_->GetTitle()).GetName() : wxString();
}

bool ktExportDialog::Build() {
    // ShowModal and Accept both call this, so a second call must not add the rows again.
    if (built_) return true;
    wxXmlResource* layouts = wxXmlResourceEx::Get();
    if (layouts == nullptr || !layouts->LoadDialog(this, GetParent(), kLayoutName)) return false;
    grid_ = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, wxSize(420, 360),
                               wxPG_SPLITTER_AUTO_CENTER | wxPG_BOLD_MODIFIED);
    if (!layouts->AttachUnknownControl(kGridName, grid_, this)) return false;
    SetTitle(GetTitleText());
    // Has to come before the settings page, which shows the path in its folder row.
    LoadOutputDirectory();
    BuildSettingsPage();
    if (OffersInputs()) BuildInputsPage();
    BuildOutputsPage();
    BuildExtraPages();
    Layout();
    Fit();
    Centre(wxBOTH);
    // Set last, so that a Build which failed on its layout does not pass for a finished one.
    built_ = true;
    return true;
}

int ktExportDialog::ShowModal() {
    if (!Build()) {
        Refuse(wxGetTranslation(wxS("The export dialog could not be opened: its layout is missing from the "
                                    "program's resources.")));
        return wxID_CANCEL;
    }
    // The first focus goes to the default button. Left to itself, the toolkit gives it to
    // the first button in its own order (Cancel, left of OK) once the window manager makes
    // the dialog active, and Return pressed at once then cancelled the export.
    if (wxWindow* accept = FindWindow(GetAffirmativeId())) accept->SetFocus();
    // The toolkit runs Validate when OK is pressed and stays in the loop if it refuses, so by the
    // time wxID_OK comes back the dialog's own fields are already in the settings.
    const int answer = wxDialogEx::ShowModal();
    if (answer == wxID_OK) {
        ApplyToSettings();
        SaveOutputDirectory();
    }
    return answer;
}

bool ktExportDialog::Accept() {
    if (!Build() || !Validate()) return false;
    ApplyToSettings();
    SaveOutputDirectory();
    return true;
}

bool ktExportDialog::Validate() { return true; }

wxPGProperty* ktExportDialog::FindRow(const wxString& name) const {
    // Null before Build as well as for an unknown name, so ReadText and ReadBool fall back to
    // empty and false.
    return grid_ != nullptr ? grid_->GetPropertyByName(name) : nullptr;
}

bool ktExportDialog::SetRowValue(const wxString& name, const wxVariant& value) {
    wxPGProperty* row = FindRow(name);
    if (row == nullptr) return false;
    grid_->ChangePropertyValue(row, value);
    return true;
}

wxString ktExportDialog::ReadText(const wxString& name) const {
    const wxPGProperty* row = FindRow(name);
    return row != nullptr ? row->GetValueAsString() : wxString();
}

bool ktExportDialog::ReadBool(const wxString& name) const {
    const wxPGProperty* row = FindRow(name);
    return row != nullptr && row->GetValue().GetBool();
}

wxPGProperty* ktExportDialog::AppendCategory(const wxString& label) { return Append(new wxPropertyCategory(label)); }

// Takes ownership of the row: the grid keeps it, or it is deleted here when the name is taken.
// Null then tells the caller that the row is gone and must not be given children.
wxPGProperty* ktExportDialog::Append(wxPGProperty* row) {
    // Names are unique in a grid: a second item of one name is not offered twice.
    if (grid_->GetPropertyByName(row->GetName()) != nullptr) {
        delete row;
        return nullptr;
    }
    return grid_->Append(row);
}

wxPGProperty* ktExportDialog::AppendIn(wxPGProperty* parent, wxPGProperty* row) {
    return grid_->AppendIn(parent, row);
}

void ktExportDialog::LoadOutputDirectory() {
    wxConfigBase* config = wxConfigBase::Get(false);
    // A path the settings already carry wins over the remembered folder.
    if (config == nullptr || !settings_.GetPath().GetFullPath().empty()) return;
    const wxString folder = config->Read(wxString(kSettingsGroup) + "/" + GetConfigName() + ".OutputDir", wxString());
    // The empty name marks the whole text as a folder; "/tmp/out" alone would be read as the file
    // "out" in "/tmp".
    settings_.SetPath(wxFileName(folder, wxString()));
}

void ktExportDialog::SaveOutputDirectory() const {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (config == nullptr) return;
    config->Write(wxString(kSettingsGroup) + "/" + GetConfigName() + ".OutputDir",
                  settings_.GetPath().GetPath(wxPATH_GET_VOLUME));
    config->Flush();
}

// Called when the rows are built and again when they are applied, so both calls have to see the
// same variables: a name without rows would be read back as a hidden text box with an empty label.
std::vector<wxString> ktExportDialog::InputNames() const {
    std::vector<wxString> names;
    if (document_ == nullptr || !document_->HasEngine()) return names;
    VariableValueArray values;
    document_->GetEngineVariableValues(values);
    for (const SymScalar& variable : values.variables) {
        const auto* node = variable.As<RVVariable>();
        if (node == nullptr) continue;
        // A name an applet would have to spell otherwise (a Greek letter, a subscript)
        // cannot be offered.
        const std::wstring name = node->Name().GetText();
        if (variable->ToJava() == name) names.emplace_back(name);
    }
    return names;
}

// Measurements come before expressions, which sets the order of the rows. A name found in both
// comes twice; Append drops the second group, and both entries are applied from the first one's
// rows.
std::vector<wxString> ktExportDialog::OutputNames() const {
    std::vector<wxString> names;
    if (document_ == nullptr) return names;
    ktResultMap measures;
    ktResultMap expressions;
    document_->GetCompleteMeasurementsAndExpressions(measures, expressions);
    for (const ktResultMap* results : {&measures, &expressions})
        for (const auto& [name, result] : *results) names.emplace_back(name);
    return names;
}

void ktExportDialog::BuildInputsPage() {
    const std::vector<wxString> names = InputNames();
    if (names.empty()) return;
    AppendCategory(wxGetTranslation(wxS("Inputs")));
    for (const wxString& name : names) AddInputRow(name);
}

void ktExportDialog::AddInputRow(const wxString& name) {
    wxString label = name;
    bool shown = true;
    bool textBox = false;
    const auto stored = settings_.GetInputs().find(name);
    if (stored != settings_.GetInputs().end()) {
        label = stored->second.label;
        shown = stored->second.shown;
        // The settings code the control as 1 for a slider and 2 for a text box, while the grid
        // counts its choices from 0; ApplyToSettings makes the way back.
        textBox = stored->second.uiType == 2;
    }
    // The text is the property grid's own marker: the group's cell then shows the values of its
    // children put together.
    wxPGProperty* group = Append(new wxStringProperty(name, name, wxS("<composed>")));
    if (group == nullptr) return;
    AppendIn(group, CheckRow(ShowInExport(), shown));
    AppendIn(group, new wxStringProperty(LabelRow(), wxPG_LABEL, label));
    wxArrayString choices;
    choices.Add(SliderChoice());
    choices.Add(TextBoxChoice());
    AppendIn(group, new wxEnumProperty(UiTypeRow(), wxPG_LABEL, choices, wxArrayInt(), textBox ? 1 : 0));
}

void ktExportDialog::BuildOutputsPage() {
    const std::vector<wxString> names = OutputNames();
    if (names.empty()) return;
    AppendCategory(wxGetTranslation(wxS("Outputs")));
    for (const wxString& name : names) AddOutputRow(name);
}

void ktExportDialog::AddOutputRow(const wxString& name) {
    // The label equals the name and the result is shown unless the settings hold an entry for it.
    // The 0 stands where an input has its control, since an output has none.
    ktExportEntry entry{name, name, 0, true};
    settings_.FindOutput(name, entry);
    wxPGProperty* group = Append(new wxStringProperty(name, name, wxS("<composed>")));
    if (group == nullptr) return;
    AppendIn(group, CheckRow(ShowInExport(), entry.shown));
    AppendIn(group, new wxStringProperty(LabelRow(), wxPG_LABEL, entry.label));
}

void ktExportDialog::ApplyToSettings() {
    if (document_ == nullptr || !document_->HasEngine()) return;
    // Entries are rebuilt from scratch, so those of variables or results that are gone disappear,
    // and a dialog that offers no inputs also drops the stored ones. The path set by Validate must
    // survive this call, because SaveOutputDirectory reads it next.
    settings_.Clear();
    if (OffersInputs()) {
        for (const wxString& name : InputNames()) {
            // Compared with the translated label, so the language must not change while the dialog
            // is open. An entry stored as 2 becomes 1 once "Slider" is chosen.
            const int uiType = ReadText(Child(name, UiTypeRow())) == SliderChoice() ? 1 : 2;
            settings_.StoreInput(
                {name, ReadText(Child(name, LabelRow())), uiType, ReadBool(Child(name, ShowInExport()))});
        }
    }
    for (const wxString& name : OutputNames())
        settings_.StoreOutput({name, ReadText(Child(name, LabelRow())), 0, ReadBool(Child(name, ShowInExport()))});
}

// --- The Java applet -------------------------------------------------------------------

wxString ktJavaAppletGeneratorDialog::GetTitleText() const { return wxGetTranslation(wxS("Java Applet Generator")); }

void ktJavaAppletGeneratorDialog::BuildSettingsPage() {
    if (GetSettings().GetName().empty()) GetSettings().SetName(GetDocumentBaseName());
    AppendCategory(wxGetTranslation(wxS("Applet Settings")));
    Append(new wxDirProperty(OutputDirectoryRow(), wxPG_LABEL, GetSettings().GetPath().GetPath(wxPATH_GET_VOLUME)));
    Append(new wxStringProperty(AppletNameRow(), wxPG_LABEL, GetSettings().GetName()));
}

// Reads the grid, not the settings, so the overwrite question is about the name and folder now
// typed.
wxString ktJavaAppletGeneratorDialog::GetAppletFilePath() const {
    return wxFileName(ReadText(OutputDirectoryRow()), ReadText(AppletNameRow()) + wxS(".java")).GetFullPath();
}

// Checks the name, the folder and then an existing file, and the first refusal ends the run with
// its one message. The settings are written only after the last check, so a refusal leaves them
// alone.
bool ktJavaAppletGeneratorDialog::Validate() {
    const wxString name = ReadText(AppletNameRow());
    const wxString folder = ReadText(OutputDirectoryRow());
    if (name.empty()) return Refuse(wxGetTranslation(wxS("Please enter a name for the applet.")));
    // The name becomes the file's and the class's: anything else would not compile, or
    // would write outside the folder.
    if (!export_files::IsJavaClassName(name))
        return Refuse(wxString::Format(wxGetTranslation(wxS("The applet name \"%s\" cannot be used: it must begin "
                                                            "with a letter and hold only letters, digits and "
                                                            "underscores.")),
                                       name));
    if (folder.empty()) return Refuse(wxGetTranslation(wxS("Please choose an output directory for the applet.")));
    if (!AcceptOverwrite(GetAppletFilePath(), name + wxS(".java"))) return false;
    GetSettings().SetName(name);
    GetSettings().SetPath(wxFileName(folder, wxString()));
    return true;
}

// --- The Mathematica module ---------------------------------------------------------------

wxString ktMathematicaAppletGeneratorDialog::GetTitleText() const {
    return wxGetTranslation(wxS("Mathematica Applet Generator"));
}

// --- The web page ------------------------------------------------------------------------

wxString ktHtmlExportDialog::GetTitleText() const { return wxGetTranslation(wxS("Html Export")); }

// Keeps only the name and extension, so a folder typed in front is dropped: "sub/page" becomes
// "page.html". An empty text gets no extension and stays empty, which Validate relies on to refuse
// it.
wxString ktHtmlExportDialog::PageFileName(const wxString& typed) {
    wxFileName name(typed);
    if (name.HasName() && !name.HasExt()) name.SetExt(wxS("html"));
    return name.GetFullName();
}

void ktHtmlExportDialog::BuildSettingsPage() {
    if (html_.GetTitle().empty()) html_.SetTitle(GetDocumentBaseName());
    AppendCategory(wxGetTranslation(wxS("Html Export Settings")));
    Append(new wxDirProperty(OutputDirectoryRow(), wxPG_LABEL, html_.GetPath().GetPath(wxPATH_GET_VOLUME)));
    Append(new wxStringProperty(FileNameRow(), wxPG_LABEL, html_.GetPath().GetFullName()));
    Append(new wxStringProperty(TitleRow(), wxPG_LABEL, html_.GetTitle()));
    Append(new wxLongStringProperty(HeaderRow(), wxPG_LABEL, html_.GetHeader()));
    Append(new wxLongStringProperty(FooterRow(), wxPG_LABEL, html_.GetFooter()));
}

void ktHtmlExportDialog::BuildExtraPages() {
    AppendCategory(wxGetTranslation(wxS("Expression Output Forms")));
    for (const auto& [form, on] : html_.GetOutputForms()) Append(CheckRow(FormRow(form), on));
}

bool ktHtmlExportDialog::Validate() {
    // Completed before the checks, so the overwrite question is about the file that will be
    // written, "page.html" for a typed "page".
    const wxString file = PageFileName(ReadText(FileNameRow()));
    const wxString folder = ReadText(OutputDirectoryRow());
    const wxString title = ReadText(TitleRow());
    if (file.empty()) return Refuse(wxGetTranslation(wxS("Please enter a filename for the webpage.")));
    if (folder.empty()) return Refuse(wxGetTranslation(wxS("Please choose an output directory for the webpage.")));
    if (title.empty()) return Refuse(wxGetTranslation(wxS("Please enter a title for the webpage.")));
    const wxFileName page(folder, file);
    if (!AcceptOverwrite(page.GetFullPath(), file)) return false;
    html_.SetPath(page);
    html_.SetTitle(title);
    html_.SetHeader(ReadText(HeaderRow()));
    html_.SetFooter(ReadText(FooterRow()));
    // Loops over a copy, because SetOutputForm changes the settings' own forms during the loop.
    for (const auto& [form, on] : std::map<wxString, bool>(html_.GetOutputForms()))
        html_.SetOutputForm(form, ReadBool(FormRow(form)));
    return true;
}

}  // namespace qb
