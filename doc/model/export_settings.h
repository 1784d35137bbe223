#pragma once

// What a document remembers of its applet and HTML page exports: which of its output
// names the export offers as inputs and outputs (with a label, a UI type and whether
// each is shown), a name and a destination file. The HTML page adds the expression forms
// it offers and its title, header and footer. The document keeps one record of each and
// its file stores them; the exports read and replace them whole.

#include "engine/numeric/hbreal.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <map>
#include <vector>

namespace qb {

struct ktExportEntry {
    wxString name;  // an output name of the document
    wxString label;
    int uiType = 0;
    bool shown = true;

    bool operator==(const ktExportEntry& other) const {
        return name == other.name && label == other.label && uiType == other.uiType && shown == other.shown;
    }
};

class ktExportSettings {
  public:
    // Entries keyed by their names, in ascending order of the names.
    using EntryMap = std::map<wxString, ktExportEntry>;

    // Storing an entry replaces an entry of the same name.
    void StoreInput(const ktExportEntry& entry) { inputs_[entry.name] = entry; }
    void StoreOutput(const ktExportEntry& entry) { outputs_[entry.name] = entry; }
    const EntryMap& GetInputs() const { return inputs_; }
    const EntryMap& GetOutputs() const { return outputs_; }
    // Copies the output entry of the name into `entry`; false, leaving it as it was, when
    // there is none.
    bool FindOutput(const wxString& name, ktExportEntry& entry) const {
        const auto found = outputs_.find(name);
        if (found == outputs_.end()) return false;
        entry = found->second;
        return true;
    }
    // Forgets every input and output; the name and the path stay.
    void Clear() {
        inputs_.clear();
        outputs_.clear();
    }

    const wxString& GetName() const { return name_; }
    void SetName(const wxString& name) { name_ = name; }
    const wxFileName& GetPath() const { return path_; }
    void SetPath(const wxFileName& path) { path_ = path; }

  private:
    EntryMap inputs_;
    EntryMap outputs_;
    wxString name_;
    wxFileName path_;
};

// The world rectangle an applet shows.
struct ktAppletBounds {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

class ktAppletSettings : public ktExportSettings {
  public:
    // Set by the export just before it generates, from the view: the document file does
    // not hold them, so they are zero in a new record and again after a file is read.
    ktAppletBounds bounds;
    // The world length of one pixel of the view; scales the applet's point sizes.
    HBReal pixelSize{0.0};
};

class ktHtmlSettings : public ktExportSettings {
  public:
    // The expression forms an HTML page offers, in the order the page lists them.
    static const std::vector<wxString>& GetOutputFormNames();

    // Every form switched on, empty texts.
    ktHtmlSettings();

    // Output form name -> whether the page offers it (ascending by character code).
    const std::map<wxString, bool>& GetOutputForms() const { return outputForms_; }
    bool IsOutputFormOn(const wxString& form) const;
    void SetOutputForm(const wxString& form, bool on) { outputForms_[form] = on; }

    const wxString& GetTitle() const { return title_; }
    void SetTitle(const wxString& title) { title_ = title; }
    const wxString& GetHeader() const { return header_; }
    void SetHeader(const wxString& header) { header_ = header; }
    const wxString& GetFooter() const { return footer_; }
    void SetFooter(const wxString& footer) { footer_ = footer; }

  private:
    std::map<wxString, bool> outputForms_;
    wxString title_;
    wxString header_;
    wxString footer_;
};

}  // namespace qb
