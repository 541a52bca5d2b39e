// The software renderer of the scene: the node tree flattened into
// world-space triangles, segments, dots and labels (kept until the geometry
// changes), drawn with a depth buffer into the picture, and the picking ray
// cast through the same camera.
#include "platform/scene3d/scene3d.h"
#include "platform/scene3d/scene3d_data.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kScene3DPi = 3.14159265358979323846;

// An affine transform; the identity when default-built, which the factories below rely on as they
// set just the entries that differ.
struct SScene3DMatrix
{
    // Column-major 4 x 4.
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // The right-hand factor acts on a point first. With Translation(10, 0, 0) * Scaling(2, 2, 2)
    // the point (1, 0, 0) is scaled to 2 and then moved to 12, so a transform node added later
    // acts closer to the primitive.
    SScene3DMatrix operator*(const SScene3DMatrix& o) const
    {
        SScene3DMatrix r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                double s = 0;
                for (int k = 0; k < 4; ++k)
                    s += m[k * 4 + row] * o.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        return r;
    }
    // Takes w as 1 and leaves the bottom row out, which holds as long as just translations,
    // scalings and rotations are multiplied together. The sum is made in double and narrowed to
    // float at the end.
    void Apply(double x, double y, double z, float out[3]) const
    {
        out[0] = static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12]);
        out[1] = static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13]);
        out[2] = static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]);
    }
    static SScene3DMatrix Translation(double x, double y, double z)
    {
        SScene3DMatrix t;
        t.m[12] = x, t.m[13] = y, t.m[14] = z;
        return t;
    }
    static SScene3DMatrix Scaling(double x, double y, double z)
    {
        SScene3DMatrix t;
        t.m[0] = x, t.m[5] = y, t.m[10] = z;
        return t;
    }
    // Turns about an axis of any length by the right-hand rule: 90 degrees about (0, 0, 1) takes
    // (1, 0, 0) to (0, 1, 0). An axis of nearly zero length has no direction and gives the
    // identity instead of a division by zero.
    static SScene3DMatrix Rotation(double degrees, double ax, double ay, double az)
    {
        SScene3DMatrix t;
        const double len = std::sqrt(ax * ax + ay * ay + az * az);
        if (len < 1e-12)
            return t;
        ax /= len, ay /= len, az /= len;
        const double a = degrees * kScene3DPi / 180.0, c = std::cos(a), s = std::sin(a), k = 1 - c;
        t.m[0] = c + ax * ax * k, t.m[1] = ay * ax * k + az * s, t.m[2] = az * ax * k - ay * s;
        t.m[4] = ax * ay * k - az * s, t.m[5] = c + ay * ay * k, t.m[6] = az * ay * k + ax * s;
        t.m[8] = ax * az * k + ay * s, t.m[9] = ay * az * k - ax * s, t.m[10] = c + az * az * k;
        return t;
    }
};

// The colour in force before the first material node. It is a static so that its address stays
// valid: the cached world primitives keep a pointer to it, just as they keep pointers to material
// nodes.
const SScene3DNode& Scene3DDefaultColour()
{
    static const SScene3DNode white;
    return white;
}

// Turns the node tree into flat world-space lists in one walk. The constructor gathers the lights
// before Walk starts, because Triangle computes the shade as it emits; the shade is therefore
// fixed in the cache until the next rebuild.
class CScene3DFlattener
{
public:
    CScene3DFlattener(const CScene3DData& data, CScene3DData::SWorld& world) : m_data(data), m_world(world)
    {
        // A light counts as a direction from the origin: (0, 0, 10) becomes (0, 0, 1), and a
        // position at the origin is dropped. An empty m_lights, also the result of the lighting
        // option being off, selects the fixed shading in Triangle.
        for (const auto& light : data.lights)
            if (light.on && data.GetLightingOption()) {
                double l[3] = {light.position[0], light.position[1], light.position[2]};
                const double len = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
                if (len > 1e-12)
                    m_lights.push_back({l[0] / len, l[1] / len, l[2] / len, light.diffuse[0]});
            }
    }

    // What holds for the nodes that follow. It is passed to Walk by value, so whatever a group
    // changes is forgotten when its call returns.
    struct SState
    {
        SScene3DMatrix matrix;
        const SScene3DNode* colour;
        bool over = false;
    };

    // Visits the children in order, since a transform or material affects the later ones alone.
    // Child groups recurse with a copy of the state as it stands at that point.
    void Walk(const SScene3DNode& group, SState state, int depth)
    {
        // The stack belongs to one call, so a pop cannot reach a push made in an outer group. A
        // pop too many is ignored, and a push without a pop ends with the group.
        std::vector<SState> saved;
        for (const auto& childPtr : group.children) {
            const SScene3DNode& child = *childPtr;
            switch (child.kind) {
            case kScene3DGroup:
                if (child.visible)
                    Walk(child, Inside(state, child), depth + 1);
                break;
            case kScene3DInstance:
                // The instanced group is walked with the state at the instance, not the one at the
                // place where the group stands. Hiding the group hides its instances too. The
                // depth limit ends the recursion when an instance lies inside the group it draws;
                // depth counts nested groups as well as instances.
                if (child.instanceOf != nullptr && child.instanceOf->visible && depth < 32)
                    Walk(*child.instanceOf, Inside(state, *child.instanceOf), depth + 1);
                break;
            case kScene3DPush: saved.push_back(state); break;
            case kScene3DPop:
                if (!saved.empty()) {
                    state = saved.back();
                    saved.pop_back();
                }
                break;
            case kScene3DTranslate:
                state.matrix = state.matrix * SScene3DMatrix::Translation(child.v[0], child.v[1], child.v[2]);
                break;
            case kScene3DRotate:
                state.matrix = state.matrix * SScene3DMatrix::Rotation(child.v[0], child.v[1], child.v[2], child.v[3]);
                break;
            case kScene3DScale:
                state.matrix = state.matrix * SScene3DMatrix::Scaling(child.v[0], child.v[1], child.v[2]);
                break;
            // Keeps the node rather than its colour values, so a changed colour shows at the next
            // drawing without a rebuild.
            case kScene3DMaterial: state.colour = &child; break;
            case kScene3DBox: EmitBox(child, state); break;
            case kScene3DCylinder: EmitCylinder(child, state); break;
            case kScene3DVertexList: EmitVertexList(child, state); break;
            case kScene3DLine: {
                CScene3DData::SSegment s{};
                state.matrix.Apply(child.v[0], child.v[1], child.v[2], s.a);
                state.matrix.Apply(child.v[3], child.v[4], child.v[5], s.b);
                s.colour = state.colour;
                s.over = state.over;
                m_world.segments.push_back(s);
                break;
            }
            case kScene3DPoint: {
                CScene3DData::SDot d{};
                state.matrix.Apply(child.v[0], child.v[1], child.v[2], d.p);
                // The size is a pixel count used as it is when drawing; neither the matrix nor the
                // distance scales it.
                d.size = static_cast<float>(child.v[3]);
                d.colour = state.colour;
                d.over = state.over;
                m_world.dots.push_back(d);
                break;
            }
            case kScene3DText: EmitText(child, state); break;
            default: break;
            }
        }
    }

private:
    struct SLightDir
    {
        double x, y, z, diffuse;
    };

    // The state inside a group: a group seen through is so with all it holds.
    static SState Inside(SState state, const SScene3DNode& group)
    {
        // The flag is inherited and cannot be switched off further down: a plain group inside a
        // seen-through one is seen through as well.
        state.over = state.over || group.seenThrough;
        return state;
    }

    // Emits one world-space triangle with its flat shade. With drawn false the triangle is left
    // out of the picture but still takes part in picking.
    void Triangle(const double a[3], const double b[3], const double c[3], const SState& state,
                  const SScene3DNode& primitive, bool drawn = true)
    {
        CScene3DData::STriangle t{};
        state.matrix.Apply(a[0], a[1], a[2], t.p[0]);
        state.matrix.Apply(b[0], b[1], b[2], t.p[1]);
        state.matrix.Apply(c[0], c[1], c[2], t.p[2]);
        // The normal comes from the transformed corners, so it stays right under uneven scaling
        // without an inverse matrix.
        const double ux = t.p[1][0] - t.p[0][0], uy = t.p[1][1] - t.p[0][1], uz = t.p[1][2] - t.p[0][2];
        const double vx = t.p[2][0] - t.p[0][0], vy = t.p[2][1] - t.p[0][1], vz = t.p[2][2] - t.p[0][2];
        double n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // The length is twice the area. A triangle without area has no normal, so it is dropped
        // here and can be neither drawn nor picked.
        if (len < 1e-18)
            return;
        n[0] /= len, n[1] /= len, n[2] /= len;
        double shade;
        if (m_lights.empty()) {
            // Without lights, faces square to the world z axis get 1.0 and upright faces 0.45; a
            // normal 45 degrees from z gives about 0.84. The absolute value makes both windings
            // alike.
            shade = 0.45 + 0.55 * std::fabs(n[2]);
        } else {
            // Both faces lit alike: the scene's faces come in either winding.
            shade = m_data.ambient[0];
            // With the default ambient 0.2 and diffuse 0.8 and one light of diffuse 1, a face
            // square to the light reaches 0.2 + 1.28 = 1.48, which the clamp below cuts to 1. At a
            // cosine of 0.5 it gets 0.84.
            for (const SLightDir& l : m_lights)
                shade += l.diffuse * m_data.diffuse[0] * std::fabs(n[0] * l.x + n[1] * l.y + n[2] * l.z) * 1.6;
        }
        t.shade = static_cast<float>(std::clamp(shade, 0.0, 1.0));
        t.colour = state.colour;
        t.primitive = &primitive;
        t.drawn = drawn;
        t.over = state.over;
        m_world.triangles.push_back(t);
    }

    // Splits along the diagonal from a to c, so the corners must be given in order round the edge;
    // a crossed order would leave part of the face uncovered.
    void Quad(const double a[3], const double b[3], const double c[3], const double d[3], const SState& state,
              const SScene3DNode& primitive)
    {
        Triangle(a, b, c, state, primitive);
        Triangle(a, c, d, state, primitive);
    }

    void EmitBox(const SScene3DNode& box, const SState& state)
    {
        const double* v = box.v;
        double p[8][3];
        // The bits of the index choose the corner: bit 0 takes the second x, bit 1 the second y,
        // bit 2 the second z. Corner 5 is thus (x2, y1, z2).
        for (int i = 0; i < 8; ++i) {
            p[i][0] = (i & 1) ? v[3] : v[0];
            p[i][1] = (i & 2) ? v[4] : v[1];
            p[i][2] = (i & 4) ? v[5] : v[2];
        }
        // Each row goes round the edge of its face, as Quad needs: 0, 1, 3, 2 and not 0, 1, 2, 3.
        // The windings are mixed, which does no harm because shading and filling accept both. A
        // box with equal z values keeps its two flat faces, while the four sides lose their area
        // and are dropped.
        static constexpr int kBoxFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& f : kBoxFaces)
            Quad(p[f[0]], p[f[1]], p[f[2]], p[f[3]], state, box);
    }

    void EmitCylinder(const SScene3DNode& cylinder, const SState& state)
    {
        const double length = cylinder.v[0], radius = cylinder.v[1];
        // The slice count is kept in the node's mode field. A count of zero or less emits nothing.
        const int slices = cylinder.mode;
        const double bottomCentre[3] = {0, 0, 0}, topCentre[3] = {0, 0, length};
        for (int i = 0; i < slices; ++i) {
            const double a0 = 2 * kScene3DPi * i / slices, a1 = 2 * kScene3DPi * (i + 1) / slices;
            const double b0[3] = {radius * std::cos(a0), radius * std::sin(a0), 0};
            const double b1[3] = {radius * std::cos(a1), radius * std::sin(a1), 0};
            const double t0[3] = {b0[0], b0[1], length}, t1[3] = {b1[0], b1[1], length};
            // A slice makes four triangles, two for the side and one for each end, so 16 slices
            // give 64. Each slice is shaded flat, so the facets of a coarse cylinder can be seen.
            Quad(b0, b1, t1, t0, state, cylinder);
            Triangle(bottomCentre, b1, b0, state, cylinder);
            Triangle(topCentre, t0, t1, state, cylinder);
        }
    }

    void EmitVertexList(const SScene3DNode& list, const SState& state)
    {
        // Three floats make a vertex, and an incomplete one at the end is ignored: 10 floats give
        // 3 vertices.
        const int count = static_cast<int>(list.xyz.size() / 3);
        auto at = [&list](int i, double out[3]) {
            out[0] = list.xyz[3 * i], out[1] = list.xyz[3 * i + 1], out[2] = list.xyz[3 * i + 2];
        };
        double a[3], b[3], c[3];
        switch (list.mode) {
        case kScene3DTriangles:
            // Leftover vertices make no triangle: 7 vertices give 2 triangles.
            for (int i = 0; i + 2 < count; i += 3) {
                at(i, a), at(i + 1, b), at(i + 2, c);
                Triangle(a, b, c, state, list);
            }
            break;
        case kScene3DTriangleStrip:
            // Neighbouring triangles share two vertices, so 5 vertices give 3 triangles. The
            // winding alternates along the strip, and the two-sided shading keeps that from
            // showing.
            for (int i = 0; i + 2 < count; ++i) {
                at(i, a), at(i + 1, b), at(i + 2, c);
                Triangle(a, b, c, state, list);
            }
            break;
        case kScene3DTriangleFan:
        case kScene3DPolygon:
            at(0, a);
            for (int i = 1; i + 1 < count; ++i) {
                at(i, b), at(i + 1, c);
                Triangle(a, b, c, state, list);
            }
            break;
        case kScene3DLines:
        case kScene3DLineStrip:
        case kScene3DLineLoop: {
            const int step = list.mode == kScene3DLines ? 2 : 1;
            // Five vertices give 2 segments as lines (the last one is unused), 4 as a strip and 5
            // as a loop. An empty list gives 0 or -1, so the body does not run and the modulo
            // below never divides by zero.
            const int segments = list.mode == kScene3DLines ? count / 2 : (list.mode == kScene3DLineLoop ? count : count - 1);
            for (int s = 0; s < segments; ++s) {
                const int i = s * step;
                CScene3DData::SSegment seg{};
                // The modulo matters for the last segment of a loop alone, where it leads back to
                // vertex 0.
                at(i, a), at((i + 1) % count, b);
                state.matrix.Apply(a[0], a[1], a[2], seg.a);
                state.matrix.Apply(b[0], b[1], b[2], seg.b);
                seg.colour = state.colour;
                seg.over = state.over;
                m_world.segments.push_back(seg);
            }
            break;
        }
        case kScene3DPoints:
            for (int i = 0; i < count; ++i) {
                CScene3DData::SDot d{};
                at(i, a);
                state.matrix.Apply(a[0], a[1], a[2], d.p);
                d.size = 1.0f;
                d.colour = state.colour;
                d.over = state.over;
                m_world.dots.push_back(d);
            }
            break;
        default: break;
        }
    }

    void EmitText(const SScene3DNode& text, const SState& state)
    {
        // The label keeps three corners of the text's rectangle: the local origin and the ends of
        // its width and height. These are enough for Render to place the text on the slanted
        // plane.
        CScene3DData::SLabel label{};
        const double w = text.v[0], h = text.v[2];
        state.matrix.Apply(0, 0, 0, label.origin);
        state.matrix.Apply(w, 0, 0, label.xEnd);
        state.matrix.Apply(0, h, 0, label.yEnd);
        label.colour = state.colour;
        label.primitive = &text;
        label.over = state.over;
        m_world.labels.push_back(label);
        // Picking finds the text's rectangle.
        const double o[3] = {0, 0, 0}, x[3] = {w, 0, 0}, xy[3] = {w, h, 0}, y[3] = {0, h, 0};
        // These two triangles are marked as not drawn, since a filled rectangle would cover the
        // text. They carry the text node, so a pick between the letters also finds it.
        Triangle(o, x, xy, state, text, false);
        Triangle(o, xy, y, state, text, false);
    }

    const CScene3DData& m_data;
    CScene3DData::SWorld& m_world;
    std::vector<SLightDir> m_lights;
};

// The camera of one view size: world points to pixels and back.
class CScene3DProjection
{
public:
    CScene3DProjection(const CScene3DData& data, int width, int height) : m_width(width), m_height(height)
    {
        const CScene3DData::SCamera& c = data.camera;
        // The navigation turns the world about its origin, first about z and then about x, while
        // the camera stays fixed. Project and Ray must both use this matrix, or picking would miss
        // what is drawn.
        m_turn = SScene3DMatrix::Rotation(data.turnX, 1, 0, 0) * SScene3DMatrix::Rotation(data.turnZ, 0, 0, 1);
        for (int i = 0; i < 3; ++i)
            m_eye[i] = c.eye[i], m_f[i] = c.direction[i];
        Normalise(m_f);
        double up[3] = {c.up[0], c.up[1], c.up[2]};
        Cross(m_f, up, m_r);
        // With up parallel to the view direction the cross product vanishes, and the y axis stands
        // in for up. Looking along (0, 0, -1) with up (0, 0, 1) gives (1, 0, 0) as the direction
        // to the right.
        if (!Normalise(m_r)) {
            const double alt[3] = {0, 1, 0};
            Cross(m_f, alt, m_r);
            Normalise(m_r);
        }
        // The up axis is rebuilt from the other two, so the camera's up need not be square to its
        // direction.
        Cross(m_r, m_f, m_u);
        m_near = std::max(1e-6, c.nearPlane);
        // The distance in pixels at which one world unit covers one pixel. The field of view is
        // the vertical angle, halved by the 360: a height of 600 and 90 degrees give 300. The
        // clamp keeps the tangent positive and finite.
        m_focal = (height / 2.0) / std::tan(std::clamp(c.fieldOfView, 1.0, 179.0) * kScene3DPi / 360.0);
    }

    // Pixel x, y and the reciprocal depth; false behind the near plane.
    bool Project(const float p[3], double& sx, double& sy, double& iz) const
    {
        float q[3];
        m_turn.Apply(p[0], p[1], p[2], q);
        const double d[3] = {q[0] - m_eye[0], q[1] - m_eye[1], q[2] - m_eye[2]};
        // The depth is measured along the view direction, not as the straight distance to the eye,
        // so flat planes facing the camera have one depth.
        const double zc = d[0] * m_f[0] + d[1] * m_f[1] + d[2] * m_f[2];
        if (zc < m_near)
            return false;
        const double xc = d[0] * m_r[0] + d[1] * m_r[1] + d[2] * m_r[2];
        const double yc = d[0] * m_u[0] + d[1] * m_u[1] + d[2] * m_u[2];
        // The reciprocal is handed out because it changes linearly across the picture, which lets
        // Fill and Draw interpolate it directly.
        iz = 1.0 / zc;
        // With a width of 800, a focal length of 300, and a point 1 to the right at depth 10, x is
        // 400 + 0.1 * 300 = 430. The y line subtracts because pixel rows count downwards.
        sx = m_width / 2.0 + xc * iz * m_focal;
        sy = m_height / 2.0 - yc * iz * m_focal;
        return true;
    }

    // The ray through a point of the view, in world space.
    void Ray(double x, double y, double origin[3], double dir[3]) const
    {
        // The reverse of Project: x = 430 in that 800 wide view gives px = 0.1. The direction is
        // not normalised; its part along the view direction is 1, so a distance along the ray
        // equals the depth there.
        const double px = (x - m_width / 2.0) / m_focal, py = -(y - m_height / 2.0) / m_focal;
        double d[3];
        for (int i = 0; i < 3; ++i)
            d[i] = m_f[i] + px * m_r[i] + py * m_u[i];
        // Undo the navigation turn (a rotation: its transpose).
        const double* m = m_turn.m;
        // Reading column i of the column-major matrix multiplies by the transpose. The eye is
        // turned back as well, which puts the whole ray in the space of the cached triangles.
        for (int i = 0; i < 3; ++i) {
            dir[i] = m[i * 4] * d[0] + m[i * 4 + 1] * d[1] + m[i * 4 + 2] * d[2];
            origin[i] = m[i * 4] * m_eye[0] + m[i * 4 + 1] * m_eye[1] + m[i * 4 + 2] * m_eye[2];
        }
    }

private:
    static void Cross(const double a[3], const double b[3], double out[3])
    {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    }
    // Reports a vector too short to have a direction and leaves it as it was; the constructor uses
    // this to notice an unusable up.
    static bool Normalise(double v[3])
    {
        const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (len < 1e-12)
            return false;
        v[0] /= len, v[1] /= len, v[2] /= len;
        return true;
    }

    int m_width, m_height;
    SScene3DMatrix m_turn;
    double m_eye[3], m_f[3], m_r[3], m_u[3];
    double m_near, m_focal;
};

// Reads the colour at drawing time, with white for a null node. The alpha value is not used and
// the pixel is opaque. A channel of 0.5 under a shade of 0.5 becomes 64.
QRgb Scene3DPixel(const SScene3DNode* colour, float shade)
{
    const float* c = (colour != nullptr ? colour : &Scene3DDefaultColour())->rgba;
    auto channel = [shade](float v) { return static_cast<int>(std::clamp(v * shade, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return qRgb(channel(c[0]), channel(c[1]), channel(c[2]));
}

} // namespace

int CScene3DData::GetLightingOption() const
{
    const auto it = options.find(kScene3DOptionLighting);
    return it != options.end() ? it->second : 0;
}

const CScene3DData::SWorld& CScene3DData::World() const
{
    // The cache starts at revision -1 and the geometry at 0, so the first call builds. The lists
    // hold bare pointers to nodes: a change that deletes nodes, or one that alters lights or
    // shading, must raise geometryRevision before the next use.
    if (m_world.revision != geometryRevision) {
        m_world.triangles.clear();
        m_world.segments.clear();
        m_world.dots.clear();
        m_world.labels.clear();
        CScene3DFlattener flattener(*this, m_world);
        // The walk begins with the root's children, so the root's own visible and seen-through
        // flags have no effect.
        flattener.Walk(*root, {SScene3DMatrix(), &Scene3DDefaultColour()}, 0);
        m_world.revision = geometryRevision;
    }
    return m_world;
}

namespace {

// What share of its own colour a part seen through a face keeps.
constexpr int kScene3DSeenThroughShare = 128;

QRgb Scene3DBlend(QRgb under, QRgb over)
{
    // The two weights add up to 256, so the result stays within 0 to 255: 200 under and 100 over
    // give 150 at a share of 128.
    const auto mix = [](int a, int b) { return (a * (256 - kScene3DSeenThroughShare) + b * kScene3DSeenThroughShare) >> 8; };
    return qRgb(mix(qRed(under), qRed(over)), mix(qGreen(under), qGreen(over)), mix(qBlue(under), qBlue(over)));
}

// A colour and a depth buffer (reciprocal depths: larger is nearer, 0
// empty) of one picture size.
struct SScene3DTarget
{
    // The buffers belong to the caller. Pixel rows are stride pixels apart, depth rows exactly
    // width apart, so the two need separate indexes.
    QRgb* pixels;
    int stride;
    float* depth;
    int width;
    int height;

    void Fill(const CScene3DProjection& projection, const CScene3DData::STriangle& t)
    {
        double sx[3], sy[3], iz[3];
        // There is no clipping at the near plane: a triangle with a corner that cannot be
        // projected is left out whole.
        if (!projection.Project(t.p[0], sx[0], sy[0], iz[0]) || !projection.Project(t.p[1], sx[1], sy[1], iz[1]) ||
            !projection.Project(t.p[2], sx[2], sy[2], iz[2]))
            return;
        // Twice the signed area. Its sign tells the winding, and dividing by it makes the inside
        // weights positive for both windings. A triangle seen edge-on is dropped.
        const double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (std::fabs(area) < 1e-12)
            return;
        // The bounding box is cut to the picture, which keeps the row and depth indexes below in
        // range.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
        if (x0 > x1 || y0 > y1)
            return;
        const QRgb colour = Scene3DPixel(t.colour, t.shade);
        const double inv = 1.0 / area;
        for (int y = y0; y <= y1; ++y) {
            const double py = y + 0.5;
            QRgb* row = pixels + static_cast<size_t>(y) * stride;
            float* depthRow = depth + static_cast<size_t>(y) * width;
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5;
                // The weights of the three corners at the pixel's centre; they add up to 1 and
                // each is 1 at its own corner. A centre right on an edge counts as inside, so
                // triangles sharing an edge leave no gap between them.
                const double w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) * inv;
                const double w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) * inv;
                const double w2 = 1.0 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                // Halfway in the picture between corners at depths 10 and 20 this gives 0.075, a
                // depth of about 13.3 and not 15, as perspective requires.
                const float z = static_cast<float>(w0 * iz[0] + w1 * iz[1] + w2 * iz[2]);
                // At equal depth the triangle drawn first stays. The empty value 0 lies behind
                // whatever Project accepts.
                if (z > depthRow[x]) {
                    depthRow[x] = z;
                    row[x] = colour;
                }
            }
        }
    }

    // Lines and points a little in front of the faces they lie on.
    void Plot(int x, int y, float z, QRgb colour)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        float& d = depth[static_cast<size_t>(y) * width + x];
        // At depth 100 a line still shows against a face up to about 0.2 nearer. The stored depth
        // is not lowered, so such a line does not open the way for something behind the face.
        if (z * 1.002f >= d) {
            d = std::max(d, z);
            pixels[static_cast<size_t>(y) * stride + x] = colour;
        }
    }

    void Draw(const CScene3DProjection& projection, const CScene3DData::SSegment& s)
    {
        double ax, ay, az, bx, by, bz;
        if (!projection.Project(s.a, ax, ay, az) || !projection.Project(s.b, bx, by, bz))
            return;
        const QRgb colour = Scene3DPixel(s.colour, 1.0f);
        // One step for each pixel along the longer axis. The added 1 keeps steps above zero for a
        // segment within one pixel, and the cap, 5600 for 800 by 600, bounds the work when an end
        // lies far outside the picture.
        const int steps = std::min(4 * (width + height), static_cast<int>(std::max(std::fabs(bx - ax), std::fabs(by - ay))) + 1);
        for (int i = 0; i <= steps; ++i) {
            const double f = static_cast<double>(i) / steps;
            Plot(static_cast<int>(ax + (bx - ax) * f), static_cast<int>(ay + (by - ay) * f),
                 static_cast<float>(az + (bz - az) * f), colour);
        }
    }

    void Draw(const CScene3DProjection& projection, const CScene3DData::SDot& d)
    {
        double x, y, z;
        if (!projection.Project(d.p, x, y, z))
            return;
        const QRgb colour = Scene3DPixel(d.colour, 1.0f);
        // A square with an odd side: size 1 gives one pixel, and sizes 4 and 5 both give 5 by 5.
        const int half = std::max(0, static_cast<int>(d.size) / 2);
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx)
                Plot(static_cast<int>(x) + dx, static_cast<int>(y) + dy, static_cast<float>(z), colour);
    }

    // Outside the picture the answer is 0, the empty depth, so a text whose middle lies outside
    // does not count as hidden.
    float DepthAt(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? depth[static_cast<size_t>(y) * width + x] : 0.0f;
    }
};

} // namespace

// Draws faces, then lines and points, then the seen-through layer, then texts. Lines must follow
// the faces because Plot's tolerance works against depths already stored, and the texts test the
// finished depth buffers of both layers.
void CScene3D::Render(QImage& image) const
{
    if (image.isNull())
        return;
    // The pixels are written directly as 32-bit values, so the caller's image is converted to
    // another format if necessary.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    const float* bg = m_data->background;
    image.fill(qRgb(static_cast<int>(bg[0] * 255 + 0.5f), static_cast<int>(bg[1] * 255 + 0.5f),
                    static_cast<int>(bg[2] * 255 + 0.5f)));
    const CScene3DData::SWorld& world = m_data->World();
    const CScene3DProjection projection(*m_data, width, height);
    std::vector<float> depth(static_cast<size_t>(width) * height, 0.0f);
    // Taken after the conversion, which may replace the image's memory.
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    SScene3DTarget scene{pixels, image.bytesPerLine() / 4, depth.data(), width, height};

    // The parts seen through are drawn on their own and laid over the rest.
    bool over = false;
    for (const CScene3DData::STriangle& t : world.triangles) {
        // Counted for undrawn triangles too, so a seen-through text alone is enough to set up the
        // second layer.
        over = over || t.over;
        if (t.drawn && !t.over)
            scene.Fill(projection, t);
    }
    for (const CScene3DData::SSegment& s : world.segments) {
        over = over || s.over;
        if (!s.over)
            scene.Draw(projection, s);
    }
    for (const CScene3DData::SDot& d : world.dots) {
        over = over || d.over;
        if (!d.over)
            scene.Draw(projection, d);
    }
    std::vector<QRgb> overPixels;
    std::vector<float> overDepth;
    // Its buffers stay null unless something is seen through, so it may be used only when over is
    // set.
    SScene3DTarget seenThrough{nullptr, width, nullptr, width, height};
    if (over) {
        overPixels.assign(static_cast<size_t>(width) * height, 0);
        overDepth.assign(static_cast<size_t>(width) * height, 0.0f);
        seenThrough.pixels = overPixels.data();
        seenThrough.depth = overDepth.data();
        for (const CScene3DData::STriangle& t : world.triangles)
            if (t.drawn && t.over)
                seenThrough.Fill(projection, t);
        for (const CScene3DData::SSegment& s : world.segments)
            if (s.over)
                seenThrough.Draw(projection, s);
        for (const CScene3DData::SDot& d : world.dots)
            if (d.over)
                seenThrough.Draw(projection, d);
        // In front: its own colour; behind a face: faded over it.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                if (overDepth[i] <= 0.0f)
                    continue;
                QRgb& pixel = pixels[static_cast<size_t>(y) * scene.stride + x];
                // Seen through at depth 10 behind a face at depth 5 compares 0.1002 with 0.2 and
                // is blended. The tolerance keeps a marker lying on a face in its full colour, and
                // over empty background the depth 0 does the same.
                pixel = overDepth[i] * 1.002f >= depth[i] ? overPixels[i] : Scene3DBlend(pixel, overPixels[i]);
            }
    }

    if (world.labels.empty())
        return;
    QPainter painter(&image);
    for (const CScene3DData::SLabel& label : world.labels) {
        double ox, oy, oz, xx, xy, xz, yx, yy, yz;
        if (!projection.Project(label.origin, ox, oy, oz) || !projection.Project(label.xEnd, xx, xy, xz) ||
            !projection.Project(label.yEnd, yx, yy, yz))
            continue;
        const double pixelsHigh = std::hypot(yx - ox, yy - oy);
        // A text less than 4 pixels wide or high in the picture is left out.
        if (pixelsHigh < 4.0 || std::hypot(xx - ox, xy - oy) < 4.0)
            continue;
        // Hidden behind a face: the middle of the text is tested. A text
        // seen through is hidden only by the parts seen through with it,
        // and fades behind the others.
        const int cx = static_cast<int>((xx + yx) / 2), cy = static_cast<int>((xy + yy) / 2);
        // Brings the text about one percent nearer, so that it is not hidden by the face it lies
        // on: at depth 100, faces down to about depth 99 do not cover it.
        const float z = static_cast<float>((xz + yz) / 2) * 1.01f;
        const bool behindScene = scene.DepthAt(cx, cy) > z;
        const bool behindOver = over && seenThrough.DepthAt(cx, cy) > z;
        if (label.over ? behindOver : behindScene || behindOver)
            continue;
        // Set for each label, because the painter keeps the opacity of the one before.
        painter.setOpacity(label.over && behindScene ? kScene3DSeenThroughShare / 256.0 : 1.0);
        const QString text = QString::fromLatin1(label.primitive->text.c_str());
        QFont font;
        // The size merely sets the resolution of the measuring; the transform below stretches the
        // text to the label's width and height.
        font.setPixelSize(64);
        const QFontMetricsF metrics(font);
        const double tw = std::max(1.0, metrics.horizontalAdvance(text)), th = metrics.height();
        // Text coordinates run downwards from the top left, so (0, 0) goes to the height end and
        // (0, th) to the label's origin. The mapping is affine: perspective places the three
        // corners but does not taper the letters.
        const QTransform transform((xx - ox) / tw, (xy - oy) / tw, -(yx - ox) / th, -(yy - oy) / th, ox + (yx - ox),
                                   oy + (yy - oy));
        painter.setTransform(transform);
        painter.setFont(font);
        painter.setPen(QColor(Scene3DPixel(label.colour, 1.0f)));
        painter.drawText(QRectF(0, 0, tw, th), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

// Tests the ray against the cached triangles, the undrawn ones of texts included. Segments and
// dots are not tested, so lines and points cannot be hit. Without a hit the result keeps hit at 0
// and a null node.
SScene3DPick CScene3D::Pick(int x, int y, int width, int height, int taggedOnly) const
{
    SScene3DPick pick;
    if (width <= 0 || height <= 0)
        return pick;
    const CScene3DData::SWorld& world = m_data->World();
    const CScene3DProjection projection(*m_data, width, height);
    double o[3], d[3];
    // The half pixel aims at the pixel's centre, where Fill also samples.
    projection.Ray(x + 0.5, y + 0.5, o, d);
    double best = 1e300;
    for (const CScene3DData::STriangle& t : world.triangles) {
        // Skipped before the distance is compared, so a tagged primitive behind an untagged one
        // can still be the nearest.
        if (taggedOnly && t.primitive->tag == 0)
            continue;
        // Möller and Trumbore.
        const double e1[3] = {t.p[1][0] - t.p[0][0], t.p[1][1] - t.p[0][1], t.p[1][2] - t.p[0][2]};
        const double e2[3] = {t.p[2][0] - t.p[0][0], t.p[2][1] - t.p[0][1], t.p[2][2] - t.p[0][2]};
        const double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
        const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
        // Near zero the ray runs parallel to the triangle's plane. Both signs are accepted, so
        // faces are hit from either side.
        if (std::fabs(det) < 1e-15)
            continue;
        const double inv = 1.0 / det;
        const double s[3] = {o[0] - t.p[0][0], o[1] - t.p[0][1], o[2] - t.p[0][2]};
        const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * inv;
        if (u < 0 || u > 1)
            continue;
        const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
        const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) * inv;
        if (v < 0 || u + v > 1)
            continue;
        const double dist = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inv;
        // Hits behind the eye are refused. At equal distance the triangle emitted first wins, as
        // it does in Fill.
        if (dist > 0 && dist < best) {
            best = dist;
            pick.hit = 1;
            pick.node = const_cast<HSCENENODE>(t.primitive);
            for (int i = 0; i < 3; ++i)
                pick.point[i] = o[i] + dist * d[i];
        }
    }
    return pick;
}

bool CScene3D::ProjectPoint(const double xyz[3], int width, int height, double& x, double& y) const
{
    if (width <= 0 || height <= 0)
        return false;
    const CScene3DProjection projection(*m_data, width, height);
    // Narrowed to float like the cached primitives, so the answer agrees with what Render draws.
    // The result may lie outside the view, and x and y stay untouched when the point cannot be
    // projected.
    const float p[3] = {static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])};
    double iz = 0;
    return projection.Project(p, x, y, iz);
}

void CScene3D::GetRay(double x, double y, int width, int height, double origin[3], double direction[3]) const
{
    // There is no way to report failure here, so a size below 1 is raised to 1; a height of 0
    // would make the focal length 0 and Ray would divide by it.
    const CScene3DProjection projection(*m_data, std::max(1, width), std::max(1, height));
    projection.Ray(x, y, origin, direction);
    // Ray's direction grows longer towards the edges of the view; after this, distances along it
    // are in world units.
    const double len = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (len > 1e-12)
        for (int i = 0; i < 3; ++i)
            direction[i] /= len;
}
