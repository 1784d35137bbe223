// Test file generated <stamp>
// Quillaby version 2.0.8
// Geometry engine version 2.2.27

#include "CorvaneEngine.h"
#include "SupportFunctions.h"
#include "simplify.h"
#include "dvAngleQuadrant.h"

void Circle_and_tangent()
{
	CorvaneEngine engine;
	FullSubstituteAndSimplifyMorpher mm;
	bool success;

	FunctionHeaderMessage("Circle_and_tangent");

	// Add point
	HBGObject obj1=engine.AddPoint(HBReal(0), HBReal(0));
	obj1->name("O");

	// Add point
	HBGObject obj2=engine.AddPoint(HBReal(2.5), HBReal(-1e-1));
	obj2->name("R");

	// Add point
	HBGObject obj20=engine.AddPoint(HBReal(1), HBReal(1));
	obj20->name("P");

	// Add circle
	HBGObject obj21=engine.AddCircle(obj1, obj2, true);

	// Add incidence constraint
	HBGObject obj22=engine.AddIncidence(obj20, obj21, success);
	if(!success)
		ConstraintErrorMessage("Incidence");

	// Add line segment
	HBGObject obj23=engine.AddSegment(obj20, obj1, true);

	// Add tangency constraint
	HBGObject obj24=engine.AddTangency(obj23, obj21, success);
	if(!success)
		ConstraintErrorMessage("Tangency");

	// Add radius constraint
	SymScalar dv25=CreateSymScalar("2");
	HBGObject obj25=engine.AddRadius(obj21, dv25, success);
	if(!success)
		ConstraintErrorMessage("Radius");

	// Add angle constraint
	SymScalar dv26=CreateSymScalar("0.5");
	dvAngleQuadrant q26;
	q26.SetIndex(1);
	int q26_1=1, q26_2=1;
	q26.GetLineSides(obj23->as_line(), obj23->as_line(), q26_1, q26_2);
	HBGObject obj26=engine.AddAngle(obj23, obj23, dv26, success, q26_1, q26_2);
	if(!success)
		ConstraintErrorMessage("Angle");

	// Resolve constraints
	graph_result result=engine.ResolveConstraints();
	ResolveConstraintMessage(result);

	// Measure radius
	SymScalar dv27=engine.MeasureRadius(obj21);
	dv27=mm.Apply(dv27);

	// Add locus
	SymScalar dv28=CreateSymScalar("0.25");
	HBGObject obj28=engine.AddLocus(obj20, dv28);

	// Get equation
	SymScalar dv29;
	success=engine.ImplicitCurveEquation(obj21, dv29);

	// Validate measurements
	success=ValidateMeasurement(engine, dv27, "2");
	if(!success)
		MeasurementErrorMessage("dv27", dv27.AsString(TEST_COMPARISON_REAL_DIGITS).Text(), "2");

	FunctionFooterMessage();
}

void Only_points()
{
	CorvaneEngine engine;
	FullSubstituteAndSimplifyMorpher mm;
	bool success;

	FunctionHeaderMessage("Only_points");

	// Add point
	HBGObject obj30=engine.AddPoint(HBReal(-1.25), HBReal(2));
	obj30->name("Q");

	// Resolve constraints
	graph_result result=engine.ResolveConstraints();
	ResolveConstraintMessage(result);

	FunctionFooterMessage();
}

void Right_triangle_2()
{
	CorvaneEngine engine;
	FullSubstituteAndSimplifyMorpher mm;
	bool success;

	FunctionHeaderMessage("Right_triangle_2");

	// Add point
	HBGObject obj3=engine.AddPoint(HBReal(0), HBReal(0));
	obj3->name("A");

	// Add point
	HBGObject obj4=engine.AddPoint(HBReal(3), HBReal(0));
	obj4->name("B");

	// Add point
	HBGObject obj5=engine.AddPoint(HBReal(0), HBReal(4));
	obj5->name("C");

	// Add line segment
	HBGObject obj6=engine.AddSegment(obj3, obj4, true);

	// Add line segment
	HBGObject obj8=engine.AddSegment(obj3, obj5, true);

	// Add perpendicular constraint
	HBGObject obj10=engine.AddPerpendicularConstraint(obj6, obj8, success);
	if(!success)
		ConstraintErrorMessage("Perpendicular");

	// Add distance constraint
	SymScalar dv11=CreateSymScalar("3");
	HBGObject obj11=engine.AddDistance(obj3, obj4, dv11, success);
	if(!success)
		ConstraintErrorMessage("Distance");

	// Add coordinate constraint
	SymScalar dv13_x=CreateSymScalar("0");
	SymScalar dv13_y=CreateSymScalar("0");
	HBGObject obj13=engine.AddCoordinates(obj3, dv13_x, dv13_y, success);
	if(!success)
		ConstraintErrorMessage("Coordinate");

	// Resolve constraints
	graph_result result=engine.ResolveConstraints();
	ResolveConstraintMessage(result);

	// Measure distance
	SymScalar dv7=engine.MeasureDistance(obj4, obj5);
	dv7=mm.Apply(dv7);

	// Measure distance
	SymScalar dv12=engine.MeasureDistance(obj3, obj5);
	dv12=mm.Apply(dv12);

	// Measure angle
	dvAngleQuadrant q14;
	q14.SetIndex(2);
	int q14_1=1, q14_2=1;
	q14.GetLineSides(obj6->as_line(), obj8->as_line(), q14_1, q14_2);
	SymScalar dv14=engine.MeasureAngle(obj6, obj8, q14_1, q14_2);
	dv14=mm.Apply(dv14);

	// Measure coordinates
	SymScalar dv15_x, dv15_y;
	engine.MeasureCoordinates(obj5, dv15_x, dv15_y);

	// Validate measurements
	success=ValidateMeasurement(engine, dv12, "4");
	if(!success)
		MeasurementErrorMessage("dv12", dv12.AsString(TEST_COMPARISON_REAL_DIGITS).Text(), "4");
	success=ValidateMeasurement(engine, dv14, "1.5708");
	if(!success)
		MeasurementErrorMessage("dv14", dv14.AsString(TEST_COMPARISON_REAL_DIGITS).Text(), "1.5708");
	success=ValidateMeasurement(engine, dv7, "5");
	if(!success)
		MeasurementErrorMessage("dv7", dv7.AsString(TEST_COMPARISON_REAL_DIGITS).Text(), "5");

	FunctionFooterMessage();
}

int main(int argc, char **argv)
{
	Circle_and_tangent();
	Only_points();
	Right_triangle_2();
	return 0;
}
