#pragma once

// Names of variables, points and objects. A name is a plain text (StringName) or a
// base text with a subscript (SubscriptName, shown as x with a lowered 1). It spells
// itself for the engine's own syntax, for each algebra system the engine exports to,
// for Java, for MathML and for the typeset display, orders itself against other
// names and reads and writes itself in byte images.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/notation/layout/mui_object.h"

namespace qb {

class ByteReader;
class ByteWriter;

// Kind codes of names, also their codes in byte images.
enum NameKind : int32_t {
    kNameKindPlain = 0,
    kNameKindSubscript = 1,
};

class AbstractName {
public:
    virtual ~AbstractName() = default;

    virtual int32_t Kind() const = 0;

    // The engine's own spelling: the text, or base "[" subscript "]".
    virtual std::wstring Text() const = 0;

    // Spellings for other systems. `indexed` chooses the indexed form of a subscript
    // (x[1]) over the flat one (x_1); plain names ignore it. In the indexed form the
    // base and a subscript that is not a number are escaped as CodeName escapes names
    // for that system, so that a hostile name cannot break out of the index syntax.
    virtual std::wstring MapleText(bool indexed) const;
    virtual std::wstring MathematicaText(bool indexed) const;
    virtual std::wstring MupadText(bool indexed) const;
    virtual std::wstring DeriveText(bool indexed) const;
    virtual std::wstring MaximaText(bool indexed) const;
    virtual std::wstring NSpireText(bool indexed) const;
    virtual std::wstring JavaText() const;
    virtual std::wstring MathMLText() const;

    virtual MUIRef BuildLayout() const;

    // Answers true and fills base and subscript for a subscripted name.
    virtual bool SplitSubscript(std::wstring& base, std::wstring& subscript) const;

    // The plain text, or the base of a subscripted name.
    virtual const std::wstring& BaseText() const = 0;
    // The subscript, empty for a plain name.
    virtual const std::wstring& SubscriptText() const = 0;

    // The name with an apostrophe after the (base) text.
    virtual std::unique_ptr<AbstractName> Primed() const = 0;
    virtual std::unique_ptr<AbstractName> Clone() const = 0;

    // 0 equal, 1 this sorts after other, 2 this sorts before. Plain names sort before
    // subscripted ones; texts compare by their UTF-16 code units.
    virtual int Compare(const AbstractName& other) const = 0;

    // The fields after the kind in a byte image.
    virtual void ReadBody(ByteReader& in) = 0;
    virtual void WriteBody(ByteWriter& out) const = 0;
};

class StringName : public AbstractName {
public:
    explicit StringName(std::wstring text = std::wstring()) : text_(std::move(text)) {}

    int32_t Kind() const override { return kNameKindPlain; }
    std::wstring Text() const override { return text_; }
    // A one-character name is converted by the system's Greek letter table; longer
    // names are written unchanged.
    std::wstring MapleText(bool indexed) const override;
    std::wstring MupadText(bool indexed) const override;
    std::wstring DeriveText(bool indexed) const override;
    std::wstring MaximaText(bool indexed) const override;

    const std::wstring& BaseText() const override { return text_; }
    const std::wstring& SubscriptText() const override;

    std::unique_ptr<AbstractName> Primed() const override;
    std::unique_ptr<AbstractName> Clone() const override;
    int Compare(const AbstractName& other) const override;
    void ReadBody(ByteReader& in) override;
    void WriteBody(ByteWriter& out) const override;

protected:
    std::wstring text_;
};

// Base text_ with subscript_.
class SubscriptName : public StringName {
public:
    SubscriptName(std::wstring base = std::wstring(), std::wstring subscript = std::wstring())
        : StringName(std::move(base)), subscript_(std::move(subscript)) {}

    int32_t Kind() const override { return kNameKindSubscript; }
    std::wstring Text() const override;
    std::wstring MapleText(bool indexed) const override;
    std::wstring MathematicaText(bool indexed) const override;
    std::wstring MupadText(bool indexed) const override;
    std::wstring DeriveText(bool indexed) const override;
    std::wstring MaximaText(bool indexed) const override;
    std::wstring NSpireText(bool indexed) const override;
    std::wstring JavaText() const override;
    std::wstring MathMLText() const override;
    MUIRef BuildLayout() const override;
    bool SplitSubscript(std::wstring& base, std::wstring& subscript) const override;

    const std::wstring& SubscriptText() const override { return subscript_; }

    std::unique_ptr<AbstractName> Primed() const override;
    std::unique_ptr<AbstractName> Clone() const override;
    int Compare(const AbstractName& other) const override;
    void ReadBody(ByteReader& in) override;
    void WriteBody(ByteWriter& out) const override;

private:
    std::wstring subscript_;
};

// Value holder of one name. Copies clone the name.
class HBName {
public:
    // An empty plain name.
    HBName();
    // Takes ownership; a null pointer gives an empty plain name.
    explicit HBName(std::unique_ptr<AbstractName> name);
    // A subscripted name when the text has the form base "[" subscript "]" (with a
    // non-empty base and subscript; anything after the "]" is dropped), otherwise a
    // plain name of the whole text.
    explicit HBName(const std::wstring& text);
    explicit HBName(const wchar_t* text) : HBName(std::wstring(text ? text : L"")) {}
    // Always a subscripted name, also for an empty subscript.
    HBName(const std::wstring& base, const std::wstring& subscript);

    HBName(const HBName& other);
    HBName(HBName&& other) noexcept = default;
    HBName& operator=(const HBName& other);
    HBName& operator=(HBName&& other) noexcept = default;
    ~HBName() = default;

    const AbstractName& Name() const;
    int32_t Kind() const { return Name().Kind(); }

    // The engine's own spelling.
    std::wstring GetText() const { return Name().Text(); }
    std::wstring MapleText(bool indexed) const { return Name().MapleText(indexed); }
    std::wstring MathematicaText(bool indexed) const { return Name().MathematicaText(indexed); }
    std::wstring MupadText(bool indexed) const { return Name().MupadText(indexed); }
    std::wstring DeriveText(bool indexed) const { return Name().DeriveText(indexed); }
    std::wstring MaximaText(bool indexed) const { return Name().MaximaText(indexed); }
    std::wstring NSpireText(bool indexed) const { return Name().NSpireText(indexed); }
    std::wstring JavaText() const { return Name().JavaText(); }
    std::wstring MathMLText() const { return Name().MathMLText(); }
    bool SplitSubscript(std::wstring& base, std::wstring& subscript) const {
        return Name().SplitSubscript(base, subscript);
    }

    // 0 equal, 1 this sorts after other, 2 this sorts before.
    int Compare(const HBName& other) const { return Name().Compare(other.Name()); }
    bool operator==(const HBName& other) const { return Compare(other) == 0; }
    bool operator<(const HBName& other) const { return Compare(other) == 2; }

    MUIRef BuildLayout() const { return Name().BuildLayout(); }
    HBName Primed() const { return HBName(Name().Primed()); }

    // The kind as an int32, then the texts. Reading an unknown kind reads a plain
    // name; damaged bytes throw StreamFormatError and leave this name unchanged.
    void Write(ByteWriter& out) const;
    void Read(ByteReader& in);

private:
    // Null for a name made empty and after a move; read as an empty plain name.
    std::unique_ptr<AbstractName> name_;
};

}  // namespace qb
