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
        xmin = Math.min(xmin, x); xmax = Math.max(xmax, x);
        ymin = Math.min(ymin, y); ymax = Math.max(ymax, y);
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
        return (int) Math.round(Math.max(0, Math.min(1, t)) * STEPS);
    }

    public double GetValue()
    {
        return min + (max - min) * bar.getValue() / STEPS;
    }

    public Button GetButton() { return button; }
}
