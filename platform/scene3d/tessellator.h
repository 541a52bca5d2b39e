// Polygons through GLU's tessellator (no graphics context needed): concave
// outlines filled as triangles, and the boundary of one or more contours
// under a winding rule (the odd rule gives a polygon's outer boundary, the
// abs-geq-two rule the intersection of two contours).
#pragma once

#include <memory>
#include <vector>

// The winding rules (the GLU numbers).
enum ETessWinding : int {
    kTessWindingOdd = 100130,
    kTessWindingNonZero = 100131,
    kTessWindingPositive = 100132,
    kTessWindingNegative = 100133,
    kTessWindingAbsGeqTwo = 100134,
};

class CScene3DTessellator
{
public:
    // A contour: x, y, z triples.
    using Contour = std::vector<double>;
    // One primitive the tessellator emitted: its mode (the OpenGL number)
    // and its vertices as x, y, z triples.
    struct SPrimitive
    {
        int mode = 0;
        std::vector<double> xyz;
    };

    CScene3DTessellator();
    ~CScene3DTessellator();
    CScene3DTessellator(const CScene3DTessellator&) = delete;
    CScene3DTessellator& operator=(const CScene3DTessellator&) = delete;

    // Whether GLU gave a tessellator; without one every operation does
    // nothing and returns empty results.
    bool IsValid() const;

    // The filled interior as primitives (triangles, strips, fans).
    std::vector<SPrimitive> Fill(const std::vector<Contour>& contours, int winding, const double normal[3]);
    // The boundary contours; each contour the tessellator reports is one
    // entry, in the order reported.
    std::vector<Contour> Boundary(const std::vector<Contour>& contours, int winding, const double normal[3]);

    struct SState;

private:
    void Run(const std::vector<Contour>& contours, int winding, int boundaryOnly, const double normal[3]);

    std::unique_ptr<SState> m_state;
};
