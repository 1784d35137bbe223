// Support classes of the exported applets: the canvas base that maps the figure's
// world coordinates onto pixels and draws in world coordinates. Appended to every
// generated applet source, after its classes (the source's imports of java.awt.* and
// java.util.* serve these classes too).

class RealCanvas extends Canvas
{
    // The world rectangle shown, and the last size it was fitted to.
    double worldXMin = -1, worldYMin = -1, worldXMax = 1, worldYMax = 1;

    public RealCanvas()
    {
    }

    // Shows the rectangle with a margin of slack times its size on every side; an
    // empty or invalid rectangle shows the square from -1 to 1.
    public void SetSlackBounds(double xmin, double ymin, double xmax, double ymax, double slack)
    {
        if (!(xmin <= xmax) || !(ymin <= ymax) || Double.isInfinite(xmax - xmin)
            || Double.isInfinite(ymax - ymin))
        {
            xmin = -1; ymin = -1; xmax = 1; ymax = 1;
        }
        double dx = xmax - xmin, dy = ymax - ymin;
        if (dx == 0) dx = 1;
        if (dy == 0) dy = 1;
        worldXMin = xmin - slack * dx;
        worldXMax = xmax + slack * dx;
        worldYMin = ymin - slack * dy;
        worldYMax = ymax + slack * dy;
    }

    // Pixels per world unit, the same on both axes (the world rectangle is centred).
    public double Scale()
    {
        Dimension size = getSize();
        double w = java.lang.Math.max(size.width, 1), h = java.lang.Math.max(size.height, 1);
        return java.lang.Math.min(w / (worldXMax - worldXMin), h / (worldYMax - worldYMin));
    }

    public double ScreenX(double x)
    {
        Dimension size = getSize();
        return size.width / 2.0 + (x - (worldXMin + worldXMax) / 2) * Scale();
    }

    public double ScreenY(double y)
    {
        Dimension size = getSize();
        return size.height / 2.0 - (y - (worldYMin + worldYMax) / 2) * Scale();
    }

    public double WorldX(double sx)
    {
        Dimension size = getSize();
        return (worldXMin + worldXMax) / 2 + (sx - size.width / 2.0) / Scale();
    }

    public double WorldY(double sy)
    {
        Dimension size = getSize();
        return (worldYMin + worldYMax) / 2 - (sy - size.height / 2.0) / Scale();
    }

    static int Pixel(double v)
    {
        if (Double.isNaN(v)) return 0;
        return (int) java.lang.Math.round(java.lang.Math.max(-1e6, java.lang.Math.min(1e6, v)));
    }

    public void DrawString(Graphics g, double x, double y, String text)
    {
        g.drawString(text, Pixel(ScreenX(x)) + 4, Pixel(ScreenY(y)) - 4);
    }

    // A circle of world radius r (at least two pixels), filled when fill is not 0.
    public void DrawCircle(Graphics g, double x, double y, double r, int fill, int width)
    {
        int pr = java.lang.Math.max(2, Pixel(java.lang.Math.abs(r) * Scale()));
        int cx = Pixel(ScreenX(x)), cy = Pixel(ScreenY(y));
        if (fill != 0)
        {
            g.fillOval(cx - pr, cy - pr, 2 * pr, 2 * pr);
            return;
        }
        for (int i = 0; i < java.lang.Math.max(width, 1); i++)
            g.drawOval(cx - pr - i, cy - pr - i, 2 * (pr + i), 2 * (pr + i));
    }

    public void DrawLine(Graphics g, double x1, double y1, double x2, double y2, int width)
    {
        int ax = Pixel(ScreenX(x1)), ay = Pixel(ScreenY(y1));
        int bx = Pixel(ScreenX(x2)), by = Pixel(ScreenY(y2));
        for (int i = 0; i < java.lang.Math.max(width, 1); i++)
            g.drawLine(ax + i, ay + i, bx + i, by + i);
    }

    public void DrawPolygon(Graphics g, double[] xs, double[] ys, int n, int fill)
    {
        int[] px = new int[n], py = new int[n];
        for (int i = 0; i < n; i++)
        {
            px[i] = Pixel(ScreenX(xs[i]));
            py[i] = Pixel(ScreenY(ys[i]));
        }
        if (fill != 0) g.fillPolygon(px, py, n);
        else g.drawPolygon(px, py, n);
    }

    public void DrawPolyLine(Graphics g, double[] xs, double[] ys, int n)
    {
        int[] px = new int[n], py = new int[n];
        for (int i = 0; i < n; i++)
        {
            px[i] = Pixel(ScreenX(xs[i]));
            py[i] = Pixel(ScreenY(ys[i]));
        }
        g.drawPolyline(px, py, n);
    }

    // The line a x + b y + c = 0 across the shown rectangle.
    public void DrawInfiniteLine(Graphics g, double a, double b, double c)
    {
        double x1, y1, x2, y2;
        if (java.lang.Math.abs(b) >= java.lang.Math.abs(a))
        {
            if (b == 0) return;
            x1 = worldXMin; x2 = worldXMax;
            y1 = -(a * x1 + c) / b; y2 = -(a * x2 + c) / b;
        }
        else
        {
            y1 = worldYMin; y2 = worldYMax;
            x1 = -(b * y1 + c) / a; x2 = -(b * y2 + c) / a;
        }
        DrawLine(g, x1, y1, x2, y2, 1);
    }
}
