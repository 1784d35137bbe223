// The C++ test-program writer's element handlers and the statements each figure element
// becomes: see test_program_writer.h.

#include <wx/intl.h>

#include "scripting/test_program_writer.h"

namespace qb {

namespace {


// The variable names of an element's id.
wxString ObjectVariable(const wxString& id) { return ktTestCPP::kObjectPrefix + id; }
// Also the stem of a coordinate pair: the statements that handle two coordinates append _x and _y
// to it.
wxString ScalarVariable(const wxString& id) { return ktTestCPP::kScalarPrefix + id; }
// Also the stem of the two line sides, which WriteQuadrantLines declares with _1 and _2 appended.
wxString QuadrantVariable(const wxString& id) { return ktTestCPP::kQuadrantPrefix + id; }

wxString AttributeText(XmlAttributeMap& attributes, const wchar_t* name) { return wxString(attributes[name]); }

}  // namespace

// --- Handlers -------------------------------------------------------------------------------------

class ktTestCPP::TXH_Base : public ktXMLHandler {
  public:
    explicit TXH_Base(ktTestCPP* writer) : writer_(writer) {}
    void StartElement(const XmlChString&, XmlAttributeMap&) override {}

  protected:
    ktTestCPP* writer_;  // outlives its handlers; null: the handler does nothing
};

// Frames one test function: the start tag opens it, the child elements fill its body through their
// own handlers, and the end tag closes it.
class ktTestCPP::TXH_Document final : public TXH_Base {
  public:
    using TXH_Base::TXH_Base;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        if (writer_ != nullptr) writer_->BeginTestFunction(FunctionNameFor(AttributeText(attributes, L"name")));
    }
    void EndElement(const XmlChString&, wxString) override {
        if (writer_ == nullptr) return;
        // A figure without measurements gets its resolve step here. When a measurement has already
        // written it, this call adds nothing. It has to stay ahead of the validation, which works
        // on the resolved figure.
        writer_->WriteResolveConstraints();
        // The checks name local variables that the measure statements declared, so they must be
        // written before the footer closes the function body.
        writer_->WriteValidateMeasurements();
        writer_->WriteFunctionFooter();
    }
};

// Collects the ids of "parent" children in document order. The position carries meaning: the
// enclosing element reads them back as parent 0 and parent 1 at its end tag.
class ktTestCPP::TXH_Parent final : public TXH_Base {
  public:
    using TXH_Base::TXH_Base;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        // The id is not checked at this point; the enclosing value element passes its first two
        // parents to AcceptIds before writing anything.
        if (writer_ != nullptr) writer_->AddParent(AttributeText(attributes, L"id"));
    }
};

// Joins the two halves of a named value: the name comes with the start tag, the content text with
// the end tag.
class ktTestCPP::TXH_SymScalar final : public TXH_Base {
  public:
    using TXH_Base::TXH_Base;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        name_ = AttributeText(attributes, L"name");
    }
    // Text that does not read as a scalar stores nothing, and the enclosing element then gets 0
    // for that name.
    void EndElement(const XmlChString&, wxString text) override {
        if (writer_ != nullptr) writer_->SetElementScalar(name_, text);
    }

  private:
    // Carries the name from the start tag to the end tag of the same element.
    wxString name_;
};

// Everything a point needs is in its attributes, so it is written at the start tag without waiting
// for children.
class ktTestCPP::TXH_Point final : public TXH_Base {
  public:
    using TXH_Base::TXH_Base;
    void StartElement(const XmlChString& element, XmlAttributeMap& attributes) override {
        const wxString id = AttributeText(attributes, L"id");
        const wxString x = AttributeText(attributes, L"x");
        const wxString y = AttributeText(attributes, L"y");
        // The null test must come first, as the other two call the writer. A bad id stops the
        // check before the coordinates are looked at, so one element reports one problem at most.
        if (writer_ == nullptr || !writer_->AcceptIds(element, {id}) || !writer_->AcceptNumbers(element, {x, y})) return;
        // The name may hold any text, since it goes into a string literal and WriteAddPoint
        // escapes it; id, x and y become bare program code and need the checks above.
        writer_->WriteAddPoint(AttributeText(attributes, L"name"), id, x, y);
    }
};

// An element of an engine object made of two others that its attributes name, written
// at its start.
class ktTestCPP::TXH_TwoObjectElement : public TXH_Base {
  public:
    using Writer = void (ktTestCPP::*)(const wxString&, const wxString&, const wxString&);
    // The attribute names are kept as pointers, not copied, so they must outlive the handler. The
    // derived classes pass string literals, which do.
    TXH_TwoObjectElement(ktTestCPP* writer, const wchar_t* first, const wchar_t* second, Writer write)
        : TXH_Base(writer), first_(first), second_(second), write_(write) {}
    void StartElement(const XmlChString& element, XmlAttributeMap& attributes) override {
        const wxString id = AttributeText(attributes, L"id");
        const wxString first = AttributeText(attributes, first_);
        const wxString second = AttributeText(attributes, second_);
        // All three ids become parts of variable names, so one that is not plain drops the whole
        // element. The member pointer then selects the statement, with the arguments in the order
        // id, first, second.
        if (writer_ != nullptr && writer_->AcceptIds(element, {id, first, second})) (writer_->*write_)(id, first, second);
    }

  private:
    const wchar_t* first_;
    const wchar_t* second_;
    Writer write_;
};

// The "radius" attribute is an id like "center", not a length: a radius of "5" stands for the
// variable of the object with id 5.
class ktTestCPP::TXH_Circle final : public TXH_TwoObjectElement {
  public:
    explicit TXH_Circle(ktTestCPP* writer)
        : TXH_TwoObjectElement(writer, L"center", L"radius", &ktTestCPP::WriteAddCircle) {}
};

// Statements are written as the tags arrive, so document order is program order: both end points
// must come before the segment, or the program would use variables it has not declared yet.
class ktTestCPP::TXH_LineSegment final : public TXH_TwoObjectElement {
  public:
    explicit TXH_LineSegment(ktTestCPP* writer)
        : TXH_TwoObjectElement(writer, L"pt1", L"pt2", &ktTestCPP::WriteAddLineSegment) {}
};

// The order of the attribute names matters: the point is passed to AddIncidence ahead of the
// curve.
class ktTestCPP::TXH_Incidence final : public TXH_TwoObjectElement {
  public:
    explicit TXH_Incidence(ktTestCPP* writer)
        : TXH_TwoObjectElement(writer, L"point", L"curve", &ktTestCPP::WriteAddIncidence) {}
};

// This constraint takes no value, so unlike the distance or angle ones it needs no children and
// can be written at its start tag.
class ktTestCPP::TXH_Perpendicular final : public TXH_TwoObjectElement {
  public:
    explicit TXH_Perpendicular(ktTestCPP* writer)
        : TXH_TwoObjectElement(writer, L"line1", L"line2", &ktTestCPP::WriteAddPerpendicular) {}
};

class ktTestCPP::TXH_Tangency final : public TXH_TwoObjectElement {
  public:
    explicit TXH_Tangency(ktTestCPP* writer)
        : TXH_TwoObjectElement(writer, L"object1", L"object2", &ktTestCPP::WriteAddTangency) {}
};

// The elements written at their end, from their "parent" and "symscalar" children: the
// start remembers the id and empties the parent list and the values.
class ktTestCPP::TXH_ValueElement : public TXH_Base {
  public:
    using TXH_Base::TXH_Base;
    void StartElement(const XmlChString&, XmlAttributeMap& attributes) override {
        if (writer_ == nullptr) return;
        id_ = AttributeText(attributes, L"id");
        Remember(attributes);
        // The parent list and the values live in the writer and are shared by all value elements.
        // Without this reset a radius constraint following a distance constraint would find the
        // old parents ahead of its own.
        writer_->ClearParents();
        writer_->ClearElementScalars();
    }
    // By the end tag the "parent" and "symscalar" children have been handled, so their ids and
    // values can be read from the writer.
    void EndElement(const XmlChString& element, wxString) override {
        if (writer_ == nullptr) return;
        const wxString p0 = writer_->GetParent(0);
        const wxString p1 = writer_->GetParent(1);
        // A parent that was not given is an empty text, which AcceptIds lets through; that is how
        // elements with one parent, or none, share this check. Object() brings in the id a locus
        // takes from its attribute.
        if (writer_->AcceptIds(element, {id_, p0, p1, Object()})) Finish(p0, p1);
    }

  protected:
    // What the element keeps of its start tag beyond the id.
    virtual void Remember(XmlAttributeMap&) {}
    // The other object the element names itself; empty when none.
    virtual wxString Object() const { return wxString(); }
    // Called after the writer was found non-null and the ids were accepted, so overrides use
    // writer_ without testing it. Elements with a single parent ignore p1.
    virtual void Finish(const wxString& p0, const wxString& p1) = 0;
    // A name that no "symscalar" child supplied gives 0, not an error.
    SymScalar Value(const wchar_t* name) { return writer_->GetElementScalar(name); }

    // Bridges the start and end tags. One handler serves every element of its kind, so the next
    // start tag overwrites it.
    wxString id_;
};

// Takes its object from an attribute and not from a parent child, so Object() is overridden to
// have that id checked with the others.
class ktTestCPP::TXH_Locus final : public TXH_ValueElement {
  public:
    using TXH_ValueElement::TXH_ValueElement;

  protected:
    void Remember(XmlAttributeMap& attributes) override { object_ = AttributeText(attributes, L"object"); }
    wxString Object() const override { return object_; }
    // The parents are ignored here, though a parent id that is not plain still keeps the locus
    // from being written.
    void Finish(const wxString&, const wxString&) override { writer_->WriteAddLocus(id_, object_, Value(L"t")); }

  private:
    wxString object_;
};

// Angles also keep their quadrant; one that does not read keeps the last one read (the
// first quadrant before any).
class ktTestCPP::TXH_AngleElement : public TXH_ValueElement {
  public:
    using TXH_ValueElement::TXH_ValueElement;

  protected:
    void Remember(XmlAttributeMap& attributes) override { ReadInteger(attributes[L"quadrant"], quadrant_); }

    // Survives from one element to the next. The constraint and the measure have separate
    // handlers, so a quadrant read by one is not seen by the other.
    std::int32_t quadrant_ = 0;
};

class ktTestCPP::TXH_AngleConstraint final : public TXH_AngleElement {
  public:
    using TXH_AngleElement::TXH_AngleElement;

  protected:
    // Parent order counts: p0 is paired with the first line side derived from the quadrant and p1
    // with the second, so swapping them can describe another angle.
    void Finish(const wxString& p0, const wxString& p1) override {
        writer_->WriteAddAngleConstraint(id_, p0, p1, Value(L"value"), quadrant_);
    }
};

// Here "value" is the result the measurement should give, not an input: it is recorded for the
// validation at the end of the function.
class ktTestCPP::TXH_AngleMeasure final : public TXH_AngleElement {
  public:
    using TXH_AngleElement::TXH_AngleElement;

  protected:
    void Finish(const wxString& p0, const wxString& p1) override {
        writer_->WriteMeasureAngle(id_, p0, p1, quadrant_, Value(L"value"));
    }
};

class ktTestCPP::TXH_CoordinateConstraint final : public TXH_ValueElement {
  public:
    using TXH_ValueElement::TXH_ValueElement;

  protected:
    // The single parent is the object to fix, and a missing value_x or value_y fixes that
    // coordinate at 0.
    void Finish(const wxString& p0, const wxString&) override {
        writer_->WriteAddCoordinateConstraint(id_, p0, Value(L"value_x"), Value(L"value_y"));
    }
};

class ktTestCPP::TXH_CoordinateMeasure final : public TXH_ValueElement {
  public:
    using TXH_ValueElement::TXH_ValueElement;

  protected:
    // No "value" child is read, so the coordinates are measured but not entered for validation.
    void Finish(const wxString& p0, const wxString&) override { writer_->WriteMeasureCoordinates(id_, p0); }
};

class ktTestCPP::TXH_DistanceConstraint final : public TXH_ValueElement {
  public:
    using TXH_ValueElement::TXH_ValueElement;

  protected:
    // "value" is an input to the generated AddDistance call, while the distance measure reads the
    // same name as its expected result.
    void Finish(const wxString& p0, const wxString& p1) override {
        writer_->WriteAddDistanceConstraint(id_, p0, p1, Value(L"value"));
    }
};

class ktTestCPP::TXH_DistanceMeasure final : public TXH_ValueElement {
  public:
    using TXH_ValueElement::TXH_ValueElement;

  protected:
    void Finish(const wxString& p0, const wxString& p1) override {
        writer_->WriteMeasureDistance(id_, p0, p1, Value(L"value"));
    }
};

class ktTestCPP::TXH_EquationMeasure final : public TXH_ValueElement {
  public:
    using TXH_ValueElement::TXH_ValueElement;

  protected:
    // The equation is fetched into a variable and, like the coordinates, takes no expected value.
    void Finish(const wxString& p0, const wxString&) override { writer_->WriteGetEquation(id_, p0); }
};

class ktTestCPP::TXH_RadiusConstraint final : public TXH_ValueElement {
  public:
    using TXH_ValueElement::TXH_ValueElement;

  protected:
    void Finish(const wxString& p0, const wxString&) override {
        writer_->WriteAddRadiusConstraint(id_, p0, Value(L"value"));
    }
};

class ktTestCPP::TXH_RadiusMeasure final : public TXH_ValueElement {
  public:
    using TXH_ValueElement::TXH_ValueElement;

  protected:
    // Leaving out "value" does not skip the check: the expected radius is then recorded as 0.
    void Finish(const wxString& p0, const wxString&) override { writer_->WriteMeasureRadius(id_, p0, Value(L"value")); }
};

// The handler classes are defined in this source file, so their registration has to be here as
// well. Each handler keeps a raw pointer to this writer, which must therefore stay at its address
// while the parser can call them.
void ktTestCPP::RegisterHandlers() {
    // Later figures reuse the same handler objects, and what they remember, such as the last
    // quadrant read, carries over from one figure to the next.
    if (handlersRegistered_) return;
    const auto add = [this](const char* element, std::shared_ptr<ktXMLHandler> handler) {
        parser_.RegisterHandler(wxString(element), std::move(handler));
    };
    add("document", std::make_shared<TXH_Document>(this));
    add("parent", std::make_shared<TXH_Parent>(this));
    add("symscalar", std::make_shared<TXH_SymScalar>(this));
    add("point", std::make_shared<TXH_Point>(this));
    add("circle", std::make_shared<TXH_Circle>(this));
    add("line_segment", std::make_shared<TXH_LineSegment>(this));
    add("incidence", std::make_shared<TXH_Incidence>(this));
    add("perpendicular", std::make_shared<TXH_Perpendicular>(this));
    add("tangency", std::make_shared<TXH_Tangency>(this));
    add("locus", std::make_shared<TXH_Locus>(this));
    add("angle_constraint", std::make_shared<TXH_AngleConstraint>(this));
    add("angle_measure", std::make_shared<TXH_AngleMeasure>(this));
    add("coordinate_constraint", std::make_shared<TXH_CoordinateConstraint>(this));
    add("coordinate_measure", std::make_shared<TXH_CoordinateMeasure>(this));
    add("distance_constraint", std::make_shared<TXH_DistanceConstraint>(this));
    add("distance_measure", std::make_shared<TXH_DistanceMeasure>(this));
    add("equation_measure", std::make_shared<TXH_EquationMeasure>(this));
    add("radius_constraint", std::make_shared<TXH_RadiusConstraint>(this));
    add("radius_measure", std::make_shared<TXH_RadiusMeasure>(this));
    handlersRegistered_ = true;
}

// --- Statements --------------------------------------------------------------------------------

void ktTestCPP::EndConstraintGroup(const wxString& label) {
    // The check tests the success variable, which every constraint statement reuses, so it has to
    // follow its own statement before another one overwrites the flag.
    WriteConstraintCheck(label);
    WriteBlankLine();
}

void ktTestCPP::WriteAddPoint(const wxString& name, const wxString& id, const wxString& x, const wxString& y) {
    WriteComment(wxS("Add point"));
    // The coordinates are pasted in as program text: x "1.5" and y "-2" give HBReal(1.5),
    // HBReal(-2).
    Write(wxString::Format(wxS("\tHBGObject %s=%s.AddPoint(HBReal(%s), HBReal(%s));"), ObjectVariable(id), kEngineVariable, x, y));
    Write(wxString::Format(wxS("\t%s->name(\"%s\");"), ObjectVariable(id), EscapeForLiteral(name)));
    WriteBlankLine();
}

void ktTestCPP::WriteAddCircle(const wxString& id, const wxString& center, const wxString& radius) {
    WriteComment(wxS("Add circle"));
    Write(wxString::Format(wxS("\tHBGObject %s=%s.AddCircle(%s, %s, true);"), ObjectVariable(id), kEngineVariable, ObjectVariable(center),
                           ObjectVariable(radius)));
    // AddCircle gets no success variable, so there is nothing to test and a plain blank line ends
    // the group.
    WriteBlankLine();
}

void ktTestCPP::WriteAddLineSegment(const wxString& id, const wxString& pt1, const wxString& pt2) {
    WriteComment(wxS("Add line segment"));
    Write(wxString::Format(wxS("\tHBGObject %s=%s.AddSegment(%s, %s, true);"), ObjectVariable(id), kEngineVariable, ObjectVariable(pt1), ObjectVariable(pt2)));
    WriteBlankLine();
}

void ktTestCPP::WriteAddIncidence(const wxString& id, const wxString& point, const wxString& curve) {
    WriteComment(wxS("Add incidence constraint"));
    // The success variable is handed to the call as its last argument, for the check that
    // EndConstraintGroup writes next.
    Write(wxString::Format(wxS("\tHBGObject %s=%s.AddIncidence(%s, %s, %s);"), ObjectVariable(id), kEngineVariable, ObjectVariable(point),
                           ObjectVariable(curve), kSuccessVariable));
    EndConstraintGroup(wxS("Incidence"));
}

void ktTestCPP::WriteAddPerpendicular(const wxString& id, const wxString& line1, const wxString& line2) {
    WriteComment(wxS("Add perpendicular constraint"));
    Write(wxString::Format(wxS("\tHBGObject %s=%s.AddPerpendicularConstraint(%s, %s, %s);"), ObjectVariable(id), kEngineVariable,
                           ObjectVariable(line1), ObjectVariable(line2), kSuccessVariable));
    EndConstraintGroup(wxS("Perpendicular"));
}

void ktTestCPP::WriteAddTangency(const wxString& id, const wxString& object1, const wxString& object2) {
    WriteComment(wxS("Add tangency constraint"));
    Write(wxString::Format(wxS("\tHBGObject %s=%s.AddTangency(%s, %s, %s);"), ObjectVariable(id), kEngineVariable, ObjectVariable(object1),
                           ObjectVariable(object2), kSuccessVariable));
    EndConstraintGroup(wxS("Tangency"));
}

void ktTestCPP::WriteAddLocus(const wxString& id, const wxString& object, const SymScalar& t) {
    WriteComment(wxS("Add locus"));
    // The parameter and the locus share one id; their different prefixes are what keep the two
    // variables apart.
    Write(wxString::Format(wxS("\tSymScalar %s=CreateSymScalar(\"%s\");"), ScalarVariable(id), EscapeForLiteral(ValueText(t))));
    Write(wxString::Format(wxS("\tHBGObject %s=%s.AddLocus(%s, %s);"), ObjectVariable(id), kEngineVariable, ObjectVariable(object), ScalarVariable(id)));
    WriteBlankLine();
}

// Shared by the angle constraint and the angle measure. It turns the quadrant index into the two
// side variables that both of them pass on, so it must be written before their engine call.
void ktTestCPP::WriteQuadrantLines(const wxString& id, const wxString& p0, const wxString& p1,
                                   std::int32_t quadrant) {
    Write(wxString::Format(wxS("\tdvAngleQuadrant %s;"), QuadrantVariable(id)));
    Write(wxString::Format(wxS("\t%s.SetIndex(%d);"), QuadrantVariable(id), quadrant));
    Write(wxString::Format(wxS("\tint %s=1, %s=1;"), QuadrantVariable(id) + wxS("_1"), QuadrantVariable(id) + wxS("_2")));
    // Both parents are used through as_line(), so an angle expects lines or segments as parents,
    // not points.
    Write(wxString::Format(wxS("\t%s.GetLineSides(%s->as_line(), %s->as_line(), %s, %s);"), QuadrantVariable(id), ObjectVariable(p0), ObjectVariable(p1),
                           QuadrantVariable(id) + wxS("_1"), QuadrantVariable(id) + wxS("_2")));
}

void ktTestCPP::WriteAddAngleConstraint(const wxString& id, const wxString& p0, const wxString& p1,
                                        const SymScalar& value, std::int32_t quadrant) {
    WriteComment(wxS("Add angle constraint"));
    Write(wxString::Format(wxS("\tSymScalar %s=CreateSymScalar(\"%s\");"), ScalarVariable(id),
                           EscapeForLiteral(ValueText(value))));
    // Declares the _1 and _2 variables that the AddAngle statement below names as its last two
    // arguments.
    WriteQuadrantLines(id, p0, p1, quadrant);
    Write(wxString::Format(wxS("\tHBGObject %s=%s.AddAngle(%s, %s, %s, %s, %s, %s);"), ObjectVariable(id), kEngineVariable, ObjectVariable(p0),
                           ObjectVariable(p1), ScalarVariable(id), kSuccessVariable, QuadrantVariable(id) + wxS("_1"), QuadrantVariable(id) + wxS("_2")));
    EndConstraintGroup(wxS("Angle"));
}

void ktTestCPP::WriteAddCoordinateConstraint(const wxString& id, const wxString& p0, const SymScalar& valueX,
                                             const SymScalar& valueY) {
    WriteComment(wxS("Add coordinate constraint"));
    // One id yields two scalars here, so suffixes tell them apart.
    const wxString x = ScalarVariable(id) + wxS("_x");
    const wxString y = ScalarVariable(id) + wxS("_y");
    Write(wxString::Format(wxS("\tSymScalar %s=CreateSymScalar(\"%s\");"), x, EscapeForLiteral(ValueText(valueX))));
    Write(wxString::Format(wxS("\tSymScalar %s=CreateSymScalar(\"%s\");"), y, EscapeForLiteral(ValueText(valueY))));
    Write(wxString::Format(wxS("\tHBGObject %s=%s.AddCoordinates(%s, %s, %s, %s);"), ObjectVariable(id), kEngineVariable, ObjectVariable(p0), x, y,
                           kSuccessVariable));
    EndConstraintGroup(wxS("Coordinate"));
}

void ktTestCPP::WriteAddDistanceConstraint(const wxString& id, const wxString& p0, const wxString& p1,
                                           const SymScalar& value) {
    WriteComment(wxS("Add distance constraint"));
    Write(wxString::Format(wxS("\tSymScalar %s=CreateSymScalar(\"%s\");"), ScalarVariable(id),
                           EscapeForLiteral(ValueText(value))));
    Write(wxString::Format(wxS("\tHBGObject %s=%s.AddDistance(%s, %s, %s, %s);"), ObjectVariable(id), kEngineVariable, ObjectVariable(p0), ObjectVariable(p1),
                           ScalarVariable(id), kSuccessVariable));
    EndConstraintGroup(wxS("Distance"));
}

void ktTestCPP::WriteAddRadiusConstraint(const wxString& id, const wxString& p0, const SymScalar& value) {
    WriteComment(wxS("Add radius constraint"));
    Write(wxString::Format(wxS("\tSymScalar %s=CreateSymScalar(\"%s\");"), ScalarVariable(id),
                           EscapeForLiteral(ValueText(value))));
    Write(wxString::Format(wxS("\tHBGObject %s=%s.AddRadius(%s, %s, %s);"), ObjectVariable(id), kEngineVariable, ObjectVariable(p0), ScalarVariable(id),
                           kSuccessVariable));
    EndConstraintGroup(wxS("Radius"));
}

void ktTestCPP::WriteMeasureAngle(const wxString& id, const wxString& p0, const wxString& p1, std::int32_t quadrant,
                                  const SymScalar& expected) {
    // Measuring needs a resolved figure. The first measurement of a function writes the resolve
    // step and later ones find it done, so constraints are expected ahead of the measurements in
    // the document.
    WriteResolveConstraints();
    WriteComment(wxS("Measure angle"));
    WriteQuadrantLines(id, p0, p1, quadrant);
    Write(wxString::Format(wxS("\tSymScalar %s=%s.MeasureAngle(%s, %s, %s, %s);"), ScalarVariable(id), kEngineVariable, ObjectVariable(p0), ObjectVariable(p1),
                           QuadrantVariable(id) + wxS("_1"), QuadrantVariable(id) + wxS("_2")));
    // The measured expression is simplified in place, so the validation at the end of the function
    // sees the simplified form.
    Write(wxString::Format(wxS("\t%s=%s.Apply(%s);"), ScalarVariable(id), kMorpherVariable, ScalarVariable(id)));
    WriteBlankLine();
    // Only noted at this point. The check is written once for all measurements, when the document
    // element ends.
    SetMeasuredValue(ScalarVariable(id), expected);
}

void ktTestCPP::WriteMeasureDistance(const wxString& id, const wxString& p0, const wxString& p1,
                                     const SymScalar& expected) {
    WriteResolveConstraints();
    WriteComment(wxS("Measure distance"));
    Write(wxString::Format(wxS("\tSymScalar %s=%s.MeasureDistance(%s, %s);"), ScalarVariable(id), kEngineVariable, ObjectVariable(p0), ObjectVariable(p1)));
    Write(wxString::Format(wxS("\t%s=%s.Apply(%s);"), ScalarVariable(id), kMorpherVariable, ScalarVariable(id)));
    WriteBlankLine();
    // Recorded under the variable name, which is how the later check refers to the result.
    SetMeasuredValue(ScalarVariable(id), expected);
}

void ktTestCPP::WriteMeasureRadius(const wxString& id, const wxString& p0, const SymScalar& expected) {
    WriteResolveConstraints();
    WriteComment(wxS("Measure radius"));
    Write(wxString::Format(wxS("\tSymScalar %s=%s.MeasureRadius(%s);"), ScalarVariable(id), kEngineVariable, ObjectVariable(p0)));
    Write(wxString::Format(wxS("\t%s=%s.Apply(%s);"), ScalarVariable(id), kMorpherVariable, ScalarVariable(id)));
    WriteBlankLine();
    SetMeasuredValue(ScalarVariable(id), expected);
}

void ktTestCPP::WriteMeasureCoordinates(const wxString& id, const wxString& p0) {
    WriteResolveConstraints();
    WriteComment(wxS("Measure coordinates"));
    const wxString x = ScalarVariable(id) + wxS("_x");
    const wxString y = ScalarVariable(id) + wxS("_y");
    // Declared without values, because MeasureCoordinates receives both as arguments to fill.
    Write(wxString::Format(wxS("\tSymScalar %s, %s;"), x, y));
    Write(wxString::Format(wxS("\t%s.MeasureCoordinates(%s, %s, %s);"), kEngineVariable, ObjectVariable(p0), x, y));
    WriteBlankLine();
}

void ktTestCPP::WriteGetEquation(const wxString& id, const wxString& p0) {
    WriteResolveConstraints();
    WriteComment(wxS("Get equation"));
    Write(wxString::Format(wxS("\tSymScalar %s;"), ScalarVariable(id)));
    // The equation comes back through the last argument, while the return value goes to the shared
    // success variable.
    Write(wxString::Format(wxS("\t%s=%s.ImplicitCurveEquation(%s, %s);"), kSuccessVariable, kEngineVariable, ObjectVariable(p0), ScalarVariable(id)));
    WriteBlankLine();
}

}  // namespace qb
