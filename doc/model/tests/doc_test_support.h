#pragma once

// What the document tests share: a point item over a real engine point, an item that
// follows a parent (and goes when the parent goes), and a small text format that
// writes and reads such documents, standing in for the XML format in the model's own
// tests.

#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"

#include <wx/stream.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace qb {
namespace doc_test {

class TestPointItem : public ktItem {
public:
    explicit TestPointItem(HBGObject point) : point_(std::move(point)) {}
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override { visitor.Visit(*this, self); }
    int GetDisplayKind() const override { return 0; }
    std::wstring GetKindName() const override { return L"point"; }
    int GetCategory() const override { return 1; }
    HBGObject GetEngineObject() const override { return point_; }
    bool AttachEngineObject(const HBGObject& object) override {
        point_ = object;
        return true;
    }

private:
    HBGObject point_;
};

// An item of a chosen category without an engine object, optionally following a parent.
class TestTagItem : public ktItem {
public:
    TestTagItem(int category, std::wstring tag, ktItemWeakRef parent = {})
        : category_(category), tag_(std::move(tag)), parent_(std::move(parent)), hasParent_(!parent_.expired()) {}
    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override { visitor.Visit(*this, self); }
    int GetDisplayKind() const override { return 8; }
    std::wstring GetKindName() const override { return tag_; }
    int GetCategory() const override { return category_; }
    bool HasMissingParent() const override { return hasParent_ && parent_.expired(); }
    const std::wstring& Tag() const { return tag_; }

private:
    int category_;
    std::wstring tag_;
    ktItemWeakRef parent_;
    bool hasParent_;
};

// Records the items a walk meets.
class RecordingVisitor : public ktItemVisitor {
public:
    void Visit(ktItem& item, const ktItemWeakRef&) override { met.push_back(&item); }
    std::vector<const ktItem*> met;
};

inline std::shared_ptr<TestPointItem> AddTestPoint(ktDoc& document, double x, double y) {
    HBGObject point = document.GetEngine()->AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false);
    auto item = std::make_shared<TestPointItem>(point);
    document.GetItemSet()->Insert(item);
    return item;
}

// Writes "figure" and one line per point item ("point x y", in drawing order); reads them back by
// adding points to the document's engine. Counts its calls and can be told to fail.
class TestPointFormat : public ktDocIO {
public:
    bool WriteSnapshot(const ktDoc& document, std::vector<unsigned char>& bytes) override {
        ++snapshotsWritten;
        if (failWrites) return false;
        const std::string text = Text(document);
        bytes.assign(text.begin(), text.end());
        return true;
    }
    bool LoadSnapshot(ktDoc& document, const unsigned char* bytes, std::size_t count) override {
        ++snapshotsLoaded;
        if (failNextLoads > 0) {
            --failNextLoads;
            return false;
        }
        ktDoc::LoadLock lock(&document);
        return Read(document, std::string(reinterpret_cast<const char*>(bytes), count));
    }
    bool SaveDocument(const ktDoc& document, wxOutputStream& stream, bool compressed) override {
        lastSaveCompressed = compressed;
        const std::string text = Text(document);
        // A writer that fails halfway has written part of the document already.
        const std::size_t length = failSaveHalfway ? text.size() / 2 : text.size();
        stream.Write(text.data(), length);
        return !failSaveHalfway && stream.IsOk();
    }
    bool LoadDocument(ktDoc& document, const wxString& path, bool compressed) override {
        lastLoadCompressed = compressed;
        auto it = files.find(path);
        if (it == files.end()) return false;
        ktDoc::LoadLock lock(&document);
        return Read(document, it->second);
    }
    // No clipboard form.
    bool WriteClipboardData(const ktDoc&, std::vector<unsigned char>&) override { return false; }
    bool PasteData(ktDoc&, const unsigned char*, std::size_t, bool) override { return false; }
    bool PreScanAngleMode(ktDoc&, const wxString& path, bool, bool& keepExpressions) override {
        keepExpressions = true;
        return files.count(path) != 0;
    }

    // The document as this format writes it.
    static std::string Text(const ktDoc& document) {
        std::ostringstream out;
        out << "figure\n";
        for (const auto& item : document.GetItemSet()->DrawOrder().Items()) {
            const s_point p = GetPointPosition(item->GetEngineObject());
            out << "point " << p.x.GetValue() << ' ' << p.y.GetValue() << '\n';
        }
        return out.str();
    }

    std::map<wxString, std::string> files;
    int snapshotsWritten = 0;
    int snapshotsLoaded = 0;
    bool failWrites = false;
    int failNextLoads = 0;
    bool failSaveHalfway = false;
    bool lastSaveCompressed = false;
    bool lastLoadCompressed = false;

private:
    static bool Read(ktDoc& document, const std::string& text) {
        std::istringstream in(text);
        std::string word;
        if (!(in >> word) || word != "figure") return false;
        double x = 0, y = 0;
        while (in >> word) {
            if (word != "point" || !(in >> x >> y)) return false;
            AddTestPoint(document, x, y);
        }
        return true;
    }
};

}  // namespace doc_test
}  // namespace qb
