/*
 * Feeds contours of x, y, z triples to a GLU tessellator and collects what it reports as
 * primitives. The constructor makes the tessellator and registers the callbacks; Run empties the
 * SState, sets the rule, the boundary flag and the normal, and passes in the vertices. GLU then
 * calls back with that state as the data pointer, and the callbacks append to it. Fill and
 * Boundary both go through Run and take the primitives out of the state, so one object serves one
 * run at a time.
 */
#include "platform/scene3d/tessellator.h"

#include <GL/glu.h>

#include <array>
#include <deque>

struct CScene3DTessellator::SState
{
    GLUtesselator* tess = nullptr;
    std::vector<SPrimitive> primitives;
    // Vertices the tessellator reads from and those its combine step makes
    // live until the next run.
    std::deque<std::array<double, 3>> vertices;
};

namespace {

using TessCallback = void(GLAPIENTRY*)();

void GLAPIENTRY OnTessBegin(GLenum mode, void* data)
{
    auto* state = static_cast<CScene3DTessellator::SState*>(data);
    // Each begin opens a new entry and the vertices that follow go to the last one, so the order
    // of the callbacks alone ties vertices to their mode.
    state->primitives.push_back({static_cast<int>(mode), {}});
}

void GLAPIENTRY OnTessVertex(void* vertex, void* data)
{
    auto* state = static_cast<CScene3DTessellator::SState*>(data);
    if (state->primitives.empty())
        return;
    const double* v = static_cast<const double*>(vertex);
    state->primitives.back().xyz.insert(state->primitives.back().xyz.end(), v, v + 3);
}

void GLAPIENTRY OnTessEnd(void*) {}

void GLAPIENTRY OnTessError(GLenum, void*) {}

void GLAPIENTRY OnTessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data)
{
    auto* state = static_cast<CScene3DTessellator::SState*>(data);
    // A deque leaves its elements in place when it grows at the end, so pointers GLU already has
    // stay valid; a vector could move them.
    state->vertices.push_back({coords[0], coords[1], coords[2]});
    *out = state->vertices.back().data();
}

} // namespace

CScene3DTessellator::CScene3DTessellator() : m_state(std::make_unique<SState>())
{
    m_state->tess = gluNewTess();
    if (m_state->tess == nullptr)
        return;
    gluTessCallback(m_state->tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessCallback>(&OnTessBegin));
    gluTessCallback(m_state->tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessCallback>(&OnTessVertex));
    gluTessCallback(m_state->tess, GLU_TESS_END_DATA, reinterpret_cast<TessCallback>(&OnTessEnd));
    gluTessCallback(m_state->tess, GLU_TESS_ERROR_DATA, reinterpret_cast<TessCallback>(&OnTessError));
    gluTessCallback(m_state->tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(&OnTessCombine));
}

CScene3DTessellator::~CScene3DTessellator()
{
    if (m_state->tess == nullptr)
        return;
    // The callbacks go before the tessellator.
    gluTessCallback(m_state->tess, GLU_TESS_BEGIN_DATA, nullptr);
    gluTessCallback(m_state->tess, GLU_TESS_VERTEX_DATA, nullptr);
    gluTessCallback(m_state->tess, GLU_TESS_END_DATA, nullptr);
    gluTessCallback(m_state->tess, GLU_TESS_ERROR_DATA, nullptr);
    gluTessCallback(m_state->tess, GLU_TESS_COMBINE_DATA, nullptr);
    gluDeleteTess(m_state->tess);
}

bool CScene3DTessellator::IsValid() const
{
    return m_state->tess != nullptr;
}

void CScene3DTessellator::Run(const std::vector<Contour>& contours, int winding, int boundaryOnly,
                              const double normal[3])
{
    // Cleared before the null check, so that a run without a tessellator gives empty results and
    // not those of the run before.
    m_state->primitives.clear();
    m_state->vertices.clear();
    if (m_state->tess == nullptr)
        return;
    gluTessProperty(m_state->tess, GLU_TESS_WINDING_RULE, winding);
    gluTessProperty(m_state->tess, GLU_TESS_BOUNDARY_ONLY, boundaryOnly ? GL_TRUE : GL_FALSE);
    gluTessNormal(m_state->tess, normal[0], normal[1], normal[2]);
    gluTessBeginPolygon(m_state->tess, m_state.get());
    for (const Contour& contour : contours) {
        gluTessBeginContour(m_state->tess);
        // Only whole triples count: of 7 numbers, i = 0 and i = 3 make two vertices and the
        // seventh is left out.
        for (size_t i = 0; i + 2 < contour.size(); i += 3) {
            m_state->vertices.push_back({contour[i], contour[i + 1], contour[i + 2]});
            double* v = m_state->vertices.back().data();
            // The first pointer gives the coordinates, the second is what OnTessVertex gets back,
            // possibly as late as gluTessEndPolygon.
            gluTessVertex(m_state->tess, v, v);
        }
        gluTessEndContour(m_state->tess);
    }
    gluTessEndPolygon(m_state->tess);
}

std::vector<CScene3DTessellator::SPrimitive> CScene3DTessellator::Fill(const std::vector<Contour>& contours,
                                                                       int winding, const double normal[3])
{
    Run(contours, winding, 0, normal);
    return std::move(m_state->primitives);
}

std::vector<CScene3DTessellator::Contour> CScene3DTessellator::Boundary(const std::vector<Contour>& contours,
                                                                        int winding, const double normal[3])
{
    // With the boundary flag on, GLU reports closed loops, so each primitive is one contour and
    // its mode can be dropped.
    Run(contours, winding, 1, normal);
    std::vector<Contour> result;
    result.reserve(m_state->primitives.size());
    for (SPrimitive& primitive : m_state->primitives)
        result.push_back(std::move(primitive.xyz));
    m_state->primitives.clear();
    return result;
}
