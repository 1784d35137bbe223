#pragma once

// The drawn elements of an exported applet (a Java applet or a Mathematica dynamic
// module). Each object knows the names of its values in the generated code ("JGOB" and
// its number in the list, plus a suffix) and writes its own pieces of the applet text:
// Java drawing calls, bounding-box updates, class fields and sampling loops, and
// Mathematica graphics primitives, plots and module variables. The writers broadcast
// one operation over the whole list (JavaGeometryObjectList) at its place in the text.
//
// Captions are data: they enter Java and Mathematica source as escaped string
// literals. Lines end with CR LF.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/expr/sym_scalar_list.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class gobject;  // the engine's graph object an applet object was made for
class SymScalarJavaGeometryPoint;
class JavaGeometryLocus;
class SymVector;

class JavaGeometryObject {
  public:
    JavaGeometryObject() = default;
    virtual ~JavaGeometryObject() = default;
    JavaGeometryObject(const JavaGeometryObject&) = delete;
    JavaGeometryObject& operator=(const JavaGeometryObject&) = delete;

    // --- Fields ------------------------------------------------------------------------
    const gobject* Source() const { return source_; }
    void SetSource(const gobject* source) { source_ = source; }
    const std::wstring& Name() const { return name_; }
    void SetName(std::wstring name) { name_ = std::move(name); }
    void SetColor(int32_t red, int32_t green, int32_t blue) {
        red_ = red;
        green_ = green;
        blue_ = blue;
    }
    void SetFilled(bool filled) { filled_ = filled; }
    int32_t LineWidth() const { return lineWidth_; }
    void SetLineWidth(int32_t width) { lineWidth_ = width; }
    const HBReal& Size() const { return size_; }
    void SetSize(const HBReal& size) { size_ = size; }

    // --- Pieces of the applet text --------------------------------------------------------
    // graphics.setColor(new Color(r,g,b));
    virtual void WriteJavaColor(const std::wstring& graphics, std::wstring& out) const;
    // RGBColor[r/255,g/255,b/255],
    virtual void WriteMathematicaColor(std::wstring& out) const;
    virtual void WriteBoundsExtension(const std::wstring& box, std::wstring& out) const;
    virtual void WriteJavaDrawing(const std::wstring& graphics, std::wstring& out) const;
    virtual void WriteCanvasFields(std::wstring& out) const;
    virtual void WriteComputation(std::wstring& out) const;
    // The values this object names, as intermediate variables (the symbolic kinds).
    virtual void CollectExpressions(SymScalarList& list) const;
    // This object as a locus whose traced point has a symbolic position (stored in
    // vector), or null.
    virtual const JavaGeometryLocus* AsSymbolicLocus(SymVector& vector) const;
    virtual void WriteGraphicsPrimitive(std::wstring& out, bool isLast) const;
    virtual void WriteShowArguments(std::wstring& out) const;
    virtual void WriteModuleBindings(std::wstring& out) const;
    virtual void WriteModuleVariables(std::wstring& out) const;
    int32_t Red() const { return red_; }
    int32_t Green() const { return green_; }
    int32_t Blue() const { return blue_; }
    bool IsFilled() const { return filled_; }

  protected:
    static void AppendLine(std::wstring& out, const std::wstring& text) {
        out += text;
        out += L"\r\n";
    }
    static std::wstring LastComma(bool isLast) { return isLast ? L"" : L","; }

  private:
    const gobject* source_ = nullptr;
    std::wstring name_;
    int32_t red_ = 0;
    int32_t green_ = 0;
    int32_t blue_ = 0;
    bool filled_ = true;
    int32_t lineWidth_ = 1;
    HBReal size_ = HBReal(0.0);
};

class JavaGeometryPoint : public JavaGeometryObject {
  public:
    bool HasCaption() const { return hasCaption_; }
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption) {
        caption_ = std::move(caption);
        hasCaption_ = true;
    }
    std::wstring XName() const { return Name() + L"X"; }
    std::wstring YName() const { return Name() + L"Y"; }
    // -1 for a component means the object's own.
    void SetCaptionColor(int32_t red, int32_t green, int32_t blue) {
        captionRed_ = red;
        captionGreen_ = green;
        captionBlue_ = blue;
    }
    virtual bool GetSymbolicPosition(SymVector& vector) const;

    void WriteBoundsExtension(const std::wstring& box, std::wstring& out) const override;
    void WriteJavaDrawing(const std::wstring& graphics, std::wstring& out) const override;
    void WriteGraphicsPrimitive(std::wstring& out, bool isLast) const override;

  private:
    std::wstring caption_;
    bool hasCaption_ = false;
    int32_t captionRed_ = -1;
    int32_t captionGreen_ = -1;
    int32_t captionBlue_ = -1;
};

class JavaGeometrySegment final : public JavaGeometryObject {
  public:
    // The end points belong to the same list.
    JavaGeometrySegment(const JavaGeometryPoint& start, const JavaGeometryPoint& end)
        : start_(start), end_(end) {}
    void WriteJavaDrawing(const std::wstring& graphics, std::wstring& out) const override;
    void WriteGraphicsPrimitive(std::wstring& out, bool isLast) const override;

  private:
    const JavaGeometryPoint& start_;
    const JavaGeometryPoint& end_;
};

class JavaGeometryPolygon final : public JavaGeometryObject {
  public:
    explicit JavaGeometryPolygon(int32_t vertexCount)
        : vertices_(static_cast<size_t>(vertexCount > 0 ? vertexCount : 0), nullptr) {}
    // Vertex i (from 0), a point of the same list.
    void SetVertex(int32_t i, const JavaGeometryPoint* vertex) { vertices_.at(i) = vertex; }
    std::wstring XArrayName() const { return Name() + L"X"; }
    std::wstring YArrayName() const { return Name() + L"Y"; }
    void WriteJavaDrawing(const std::wstring& graphics, std::wstring& out) const override;
    void WriteGraphicsPrimitive(std::wstring& out, bool isLast) const override;

  private:
    std::vector<const JavaGeometryPoint*> vertices_;
};

class JavaGeometryLocus : public JavaGeometryObject {
  public:
    JavaGeometryLocus(const JavaGeometryPoint& traced, std::wstring parameterName,
                      const HBReal& start, const HBReal& step, int32_t sampleCount)
        : traced_(traced),
          parameterName_(std::move(parameterName)),
          sampleCount_(sampleCount),
          step_(step),
          start_(start) {}

    std::wstring BaseName() const { return Name(); }
    virtual std::wstring XArrayName() const { return Name() + L"__x"; }
    virtual std::wstring YArrayName() const { return Name() + L"__y"; }
    std::wstring IndexName() const { return Name() + L"__i"; }
    std::wstring SaveName() const { return Name() + L"__temp"; }
    const std::wstring& ParameterName() const { return parameterName_; }
    const JavaGeometryPoint& Traced() const { return traced_; }
    // The start and the parameter's value at the last sample, start + step (N - 1).
    std::wstring StartText() const;
    std::wstring EndText() const;

    void WriteCanvasFields(std::wstring& out) const override;
    void WriteBoundsExtension(const std::wstring& box, std::wstring& out) const override;
    void WriteJavaDrawing(const std::wstring& graphics, std::wstring& out) const override;
    void WriteComputation(std::wstring& out) const override;
    void WriteShowArguments(std::wstring& out) const override;
    const JavaGeometryLocus* AsSymbolicLocus(SymVector& vector) const override;

  protected:
    int32_t SampleCount() const { return sampleCount_; }

  private:
    const JavaGeometryPoint& traced_;
    std::wstring parameterName_;
    int32_t sampleCount_;
    HBReal step_;
    HBReal start_;
};

// The applet's objects in drawing order, owned.
class JavaGeometryObjectList {
  public:
    // Names the object "JGOB" + the number of objects already held, then appends it.
    JavaGeometryObject& Append(std::unique_ptr<JavaGeometryObject> object);
    JavaGeometryObject* FindBySource(const gobject* source) const;
    int32_t Count() const { return static_cast<int32_t>(objects_.size()); }
    const JavaGeometryObject& At(int32_t i) const { return *objects_.at(static_cast<size_t>(i)); }

    // The broadcasts, in list order.
    void WriteBoundsExtension(const std::wstring& box, std::wstring& out) const;
    void WriteJavaDrawing(const std::wstring& graphics, std::wstring& out) const;
    void WriteCanvasFields(std::wstring& out) const;
    void WriteComputation(std::wstring& out) const;
    void CollectExpressions(SymScalarList& list) const;
    // is-last true only for the last object.
    void WriteGraphicsPrimitive(std::wstring& out) const;
    void WriteShowArguments(std::wstring& out) const;
    void WriteModuleBindings(std::wstring& out) const;
    void WriteModuleVariables(std::wstring& out) const;

  private:
    std::vector<std::unique_ptr<JavaGeometryObject>> objects_;
};

}  // namespace qb
