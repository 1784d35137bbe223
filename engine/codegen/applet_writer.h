#pragma once

// AppletWriter: one run that turns an applet model (applet_model.h) into the text of a
// Java applet source or of a Mathematica dynamic module.
//
// The Java source holds a public applet class, named after the export, that owns the
// controls, their layout and the animation thread, and a canvas class that holds the
// figure's variables as fields, recomputes the figure through the procedure
// GeometryRecalc (written by JavaAppletCodeGenerator), draws it and lets the reader
// drag handles. The support sources (java_support/Utility.j and RealCanv.j) define the
// classes the text uses and are appended to it by the export.
//
// The Mathematica text is one Panel@DynamicModule: the figure's variables as module
// variables, a column of controls and a dynamic picture with draggable locators.
//
// Both forms share Prepare: the named coordinates of the geometry and the output
// results become the computed expressions, and the plain variables they depend on the
// free variables. Lines end with CR LF.

#include <cstdint>
#include <string>

#include "engine/codegen/applet_model.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

class AppletWriter {
  public:
    // The class name is data: it is written as a Java identifier (ClassName()); an
    // empty name serves the Mathematica document.
    AppletWriter(const AppletModel& model, const std::wstring& className);
    AppletWriter(const AppletWriter&) = delete;
    AppletWriter& operator=(const AppletWriter&) = delete;

    // Fills the computed expressions and the free variables afresh; always true. The
    // free variables are those of the geometry, then those that only the outputs or the
    // input controls use (the Java text declares a field for each).
    bool Prepare();
    // Prepare, then the applet class and the canvas class appended to out.
    bool WriteJavaApplet(std::wstring& out);
    // Prepare, then the whole dynamic-module document appended to out (no line end
    // after its last bracket).
    bool WriteMathematicaModule(std::wstring& out);

    // --- Fixed names of the generated text -----------------------------------------------
    std::wstring PanelName() const { return L"UIPanel"; }
    std::wstring CanvasName() const { return L"UICanvas"; }
    std::wstring HandlesName() const { return L"UIhandles"; }
    std::wstring CanvasHandlesField() const { return L"handles"; }
    const std::wstring& ClassName() const { return className_; }
    std::wstring CanvasClassName() const { return className_ + L"Canvas"; }
    std::wstring GraphicsName() const { return className_ + L"Graphics"; }
    std::wstring BoxName() const { return className_ + L"BB"; }
    const std::wstring& PanelPosition() const { return panelPosition_; }
    const UIElementList& Inputs() const { return model_.Inputs(); }
    const UIElementList& Outputs() const { return model_.Outputs(); }

    // What Prepare found.
    const SymScalarList& ComputedExpressions() const { return computed_; }
    const SymScalarList& FreeVariables() const { return freeVariables_; }

  private:
    // The free variables that only outputs and controls use.
    void AddVariablesOfOutputsAndInputs();

    // --- Applet class ---------------------------------------------------------------------
    void WriteAppletClass(std::wstring& out) const;
    void WriteThreadMembers(std::wstring& out) const;
    void WriteMouseHandlers(std::wstring& out) const;
    void WriteFieldDeclarations(std::wstring& out) const;
    void WriteInit(std::wstring& out) const;
    void WritePanelSetup(std::wstring& out) const;
    void WriteActionHandler(std::wstring& out) const;
    void WriteEventHandler(std::wstring& out) const;
    void WriteDoUpdate(std::wstring& out) const;
    void WriteDoIncrement(std::wstring& out) const;
    void WriteUpdateInputs(std::wstring& out) const;
    void WriteUpdateOutputs(std::wstring& out) const;

    // --- Canvas class ---------------------------------------------------------------------
    void WriteCanvasClass(std::wstring& out);
    void WriteVariableField(const SymScalar& expression, std::wstring& out) const;
    void WritePaint(std::wstring& out) const;
    void WriteResetBounds(std::wstring& out) const;
    void WriteComputeGeometry(std::wstring& out);

    // --- Mathematica ------------------------------------------------------------------------
    // The module's variable list (closed) and the generator's definitions.
    void WriteModuleVariableList(std::wstring& out);

    const AppletModel& model_;
    SymScalarList computed_;
    SymScalarList freeVariables_;
    SymScalarList outputExpressions_;
    std::wstring className_;
    int32_t appletWidth_ = 400;
    int32_t appletHeight_ = 400;
    std::wstring panelPosition_ = L"\"South\"";
};

// The engine's generators: a writer on the model, one run, the text it wrote.
std::wstring GenerateJavaApplet(const AppletModel& model, const std::wstring& className);
// The prefix is the writer's class name: it names the canvas and the other Java classes,
// none of which the Mathematica document mentions.
std::wstring GenerateMathematicaApplet(const AppletModel& model,
                                       const std::wstring& prefix = std::wstring());

}  // namespace qb
