// Support classes of the exported applets: the bounding box, the draggable handles and
// the controls of the panel. Appended to every generated applet source, after its
// classes (the source's imports of java.awt.* and java.util.* serve these classes).

class DoubleBoundingBox
{
    public double xmin = Double.POSITIVE_INFINITY, ymin = Double.POSITIVE_INFINITY;
    public double xmax = Double.NEGATIVE_INFINITY, ymax = Double.NEGATIVE_INFINITY;

    public DoubleBoundingBox()
    {
    }

    // Takes in the point; a coordinate that is not a number is left out.
    public void Extend(double x, double y)
    {
        if (Double.isNaN(x) || Double.isNaN(y) || Double.isInfinite(x) || Double.isInfinite(y))
            return;
        xmin = java.lang.Math.min(xmin, x); xmax = java.lang.Math.max(xmax, x);
        ymin = java.lang.Math.min(ymin, y); ymax = java.lang.Math.max(ymax, y);
    }
}

// A point the reader drags on the canvas; its world position feeds two variables.
class DraggableHandle
{
    static final int RADIUS = 5;
    RealCanvas canvas;
    double x, y;

    public DraggableHandle(RealCanvas canvas, double x, double y)
    {
        this.canvas = canvas;
        this.x = x;
        this.y = y;
    }

    public double GetXValue() { return x; }
    public double GetYValue() { return y; }

    // sx, sy in the canvas's pixels.
    public boolean Hit(int sx, int sy)
    {
        double dx = canvas.ScreenX(x) - sx, dy = canvas.ScreenY(y) - sy;
        return dx * dx + dy * dy <= (RADIUS + 2) * (RADIUS + 2);
    }

    public void MoveTo(int sx, int sy)
    {
        x = canvas.WorldX(sx);
        y = canvas.WorldY(sy);
    }

    public void Draw(Graphics g)
    {
        int cx = RealCanvas.Pixel(canvas.ScreenX(x)), cy = RealCanvas.Pixel(canvas.ScreenY(y));
        g.setColor(Color.blue);
        g.drawRect(cx - RADIUS, cy - RADIUS, 2 * RADIUS, 2 * RADIUS);
    }
}

// The applet's handles. Mouse positions arrive in the applet's pixels and are moved
// into the canvas's own before hit tests.
class DraggableHandleList
{
    Vector<DraggableHandle> handles = new Vector<DraggableHandle>();
    DraggableHandle dragged = null;

    public DraggableHandleList()
    {
    }

    public void AddHandle(DraggableHandle handle) { handles.addElement(handle); }

    int CanvasX(DraggableHandle h, int x) { return x - h.canvas.getLocation().x; }
    int CanvasY(DraggableHandle h, int y) { return y - h.canvas.getLocation().y; }

    public boolean OnMouseDown(int x, int y)
    {
        dragged = null;
        for (int i = handles.size() - 1; i >= 0 && dragged == null; i--)
        {
            DraggableHandle h = handles.elementAt(i);
            if (h.Hit(CanvasX(h, x), CanvasY(h, y))) dragged = h;
        }
        return dragged != null;
    }

    public boolean OnMouseUp(int x, int y)
    {
        boolean was = dragged != null;
        dragged = null;
        return was;
    }

    public boolean OnMouseDrag(int x, int y)
    {
        if (dragged == null) return false;
        dragged.MoveTo(CanvasX(dragged, x), CanvasY(dragged, y));
        return true;
    }

    public void Draw(Graphics g)
    {
        for (int i = 0; i < handles.size(); i++) handles.elementAt(i).Draw(g);
    }

    // The handles keep their world positions; nothing is cached in pixels.
    public void OnMappingChanged()
    {
    }
}

// A text field holding a number; text that is not a number reads as the last number.
class RealTextField extends TextField
{
    double value;

    public RealTextField(double value)
    {
        super(Double.toString(value), 10);
        this.value = value;
    }

    public double GetValue()
    {
        try
        {
            value = Double.parseDouble(getText().trim());
        }
        catch (NumberFormatException e)
        {
            setText(Double.toString(value));
        }
        return value;
    }
}

// A read-only number.
class RealLabel extends Label
{
    public RealLabel(double value)
    {
        super(Double.toString(value));
    }

    public void SetValue(double value)
    {
        setText(Double.toString(value));
    }
}

// A scroll bar over [min, max] in 1000 steps with the Go/Stop button of the animation.
class AnimateScrollbar extends Panel
{
    static final int STEPS = 1000;
    Scrollbar bar;
    Button button;
    double min, max;

    public AnimateScrollbar(int orientation, double min, double max, double value)
    {
        this.min = min;
        this.max = max;
        setLayout(new BorderLayout());
        bar = new Scrollbar(orientation, ToSteps(value), 1, 0, STEPS + 1);
        button = new Button("Go");
        add("Center", bar);
        add("East", button);
    }

    int ToSteps(double value)
    {
        if (!(max > min)) return 0;
        double t = (value - min) / (max - min);
        return (int) java.lang.Math.round(java.lang.Math.max(0, java.lang.Math.min(1, t)) * STEPS);
    }

    public double GetValue()
    {
        return min + (max - min) * bar.getValue() / STEPS;
    }

    public Button GetButton() { return button; }
}

// The functions the generated recomputation calls as Math.name(...). This class, in
// the applet's own package, stands in for java.lang.Math there: it adds the inverse
// hyperbolic functions (arcsinh, arccosh, arctanh) and the identities that algebra-only
// wrappers (expand, simplify, inert) print as, which java.lang.Math does not have.
final class Math
{
    public static final double PI = java.lang.Math.PI;
    public static final double E = java.lang.Math.E;

    private Math()
    {
    }

    public static double sin(double x) { return java.lang.Math.sin(x); }
    public static double cos(double x) { return java.lang.Math.cos(x); }
    public static double tan(double x) { return java.lang.Math.tan(x); }
    public static double asin(double x) { return java.lang.Math.asin(x); }
    public static double acos(double x) { return java.lang.Math.acos(x); }
    public static double atan(double x) { return java.lang.Math.atan(x); }
    public static double atan2(double y, double x) { return java.lang.Math.atan2(y, x); }
    public static double sinh(double x) { return java.lang.Math.sinh(x); }
    public static double cosh(double x) { return java.lang.Math.cosh(x); }
    public static double tanh(double x) { return java.lang.Math.tanh(x); }
    public static double arcsinh(double x)
    {
        return java.lang.Math.log(x + java.lang.Math.sqrt(x * x + 1));
    }
    public static double arccosh(double x)
    {
        return java.lang.Math.log(x + java.lang.Math.sqrt(x * x - 1));
    }
    public static double arctanh(double x)
    {
        return 0.5 * java.lang.Math.log((1 + x) / (1 - x));
    }
    public static double exp(double x) { return java.lang.Math.exp(x); }
    public static double log(double x) { return java.lang.Math.log(x); }
    public static double sqrt(double x) { return java.lang.Math.sqrt(x); }
    public static double abs(double x) { return java.lang.Math.abs(x); }
    public static double signum(double x) { return java.lang.Math.signum(x); }
    public static double pow(double x, double y) { return java.lang.Math.pow(x, y); }
    public static double expand(double x) { return x; }
    public static double simplify(double x) { return x; }
    public static double inert(double x) { return x; }
}
