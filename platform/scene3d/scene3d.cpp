/*
 * Keeps a 3D scene as a tree of nodes, with camera, lights, fonts and options beside it, and turns
 * mouse and key input into view changes. Calls that make a node append it to the group at the
 * insertion point, which BeginGroup enters and EndGroup leaves, so the order of calls is the order
 * in the tree. A parent owns its children; the handles given out are plain pointers that end with
 * their node. Changes to the tree and the lights raise geometryRevision, while camera, background
 * and SetColour leave it as it is. Drawing is left to the handler that Redraw calls.
 */
#include "platform/scene3d/scene3d.h"

#include "platform/scene3d/scene3d_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

std::unique_ptr<SScene3DNode> MakeScene3DNode(int kind)
{
    auto node = std::make_unique<SScene3DNode>();
    node->kind = kind;
    return node;
}

} // namespace

namespace {

// Climbs the parent links from the node, so the cost is its depth and not the size of the tree. A
// node counts as contained in itself, and a null node is contained in nothing.
bool Scene3DContains(const SScene3DNode* tree, const SScene3DNode* node)
{
    for (const SScene3DNode* n = node; n != nullptr; n = n->parent)
        if (n == tree)
            return true;
    return false;
}

// Walks the whole of `tree` and nulls each instance whose target lies in the removed subtree. It
// must run while that subtree still exists, because the test follows the parent links of the
// target.
void Scene3DForgetInstances(SScene3DNode* tree, const SScene3DNode* removed)
{
    if (tree->kind == kScene3DInstance && tree->instanceOf != nullptr && Scene3DContains(removed, tree->instanceOf))
        tree->instanceOf = nullptr;
    for (auto& child : tree->children)
        Scene3DForgetInstances(child.get(), removed);
}

} // namespace

CScene3D::CScene3D(const char* name, int style) : m_data(std::make_unique<CScene3DData>())
{
    m_data->name = name != nullptr ? name : "";
    m_data->style = style;
    m_data->root = MakeScene3DNode(kScene3DGroup);
    // The root is a group without a parent and is the insertion point from the start, so nodes can
    // be added without a BeginGroup.
    m_data->insertion = m_data->root.get();
}

// Defaulted here, where CScene3DData is a complete type, as the unique_ptr needs to delete it.
CScene3D::~CScene3D() = default;

const std::string& CScene3D::GetName() const
{
    return m_data->name;
}

int CScene3D::GetStyle() const
{
    return m_data->style;
}

// Takes ownership of the node and returns a plain handle to it. The handle stays valid when the
// list of children grows, since the vector moves only the unique_ptrs and not the nodes.
HSCENENODE CScene3DData::Add(std::unique_ptr<SScene3DNode> node)
{
    SScene3DNode* parent = insertion != nullptr ? insertion : root.get();
    node->parent = parent;
    parent->children.push_back(std::move(node));
    ++geometryRevision;
    // Read back from the list because `node` is empty after the move.
    return parent->children.back().get();
}

HSCENENODE CScene3D::BeginGroup()
{
    HSCENENODE group = m_data->Add(MakeScene3DNode(kScene3DGroup));
    // Nodes made from now on become children of this group, until EndGroup or another move of the
    // insertion point.
    m_data->insertion = group;
    return group;
}

// Goes to the parent of the current group, not to the place that was current before a
// SetInsertionPoint. The root has no parent, so a surplus EndGroup stays there.
void CScene3D::EndGroup()
{
    if (m_data->insertion != nullptr && m_data->insertion->parent != nullptr)
        m_data->insertion = m_data->insertion->parent;
}

// Anything but a group is ignored and the old point stays. This keeps leaf nodes such as boxes
// from getting children.
void CScene3D::SetInsertionPoint(HSCENENODE group)
{
    if (group != nullptr && group->kind == kScene3DGroup)
        m_data->insertion = group;
}

HSCENENODE CScene3D::GetInsertionPoint() const
{
    return m_data->insertion;
}

// Empties the group but keeps the group itself and its handle. Handles to anything below it end
// here.
void CScene3D::ClearGroup(HSCENENODE group)
{
    if (group == nullptr || group->kind != kScene3DGroup)
        return;
    for (auto& child : group->children) {
        // If nodes were being added somewhere below this child, adding goes on in the emptied
        // group instead of in a destroyed one.
        if (Scene3DContains(child.get(), m_data->insertion))
            m_data->insertion = group;
        // Done for each child before the clear below, while the parent links can still be
        // followed.
        Scene3DForgetInstances(m_data->root.get(), child.get());
    }
    group->children.clear();
    ++m_data->geometryRevision;
}

HSCENENODE CScene3D::GetRoot() const
{
    return m_data->root.get();
}


// Destroys the node with its whole subtree. The root is refused, so the scene keeps one
// throughout; ClearScene empties it instead.
void CScene3D::DeleteNode(HSCENENODE node)
{
    if (node == nullptr || node == m_data->root.get() || node->parent == nullptr)
        return;
    // The insertion point and the instances are moved off the subtree before the erase, which
    // would leave both pointing at freed nodes.
    if (Scene3DContains(node, m_data->insertion))
        m_data->insertion = node->parent;
    Scene3DForgetInstances(m_data->root.get(), node);
    // The parent's list is fetched before the erase, since `node` cannot be read afterwards. The
    // predicate compares addresses only.
    auto& siblings = node->parent->children;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [node](const std::unique_ptr<SScene3DNode>& n) { return n.get() == node; }),
                   siblings.end());
    ++m_data->geometryRevision;
}

// Needs no pass over the instances, as they go with the rest of the tree; only the insertion point
// has to be set back. Views, lights, fonts and options stay.
void CScene3D::ClearScene()
{
    m_data->root->children.clear();
    m_data->insertion = m_data->root.get();
    ++m_data->geometryRevision;
}

void CScene3D::SetNodeName(HSCENENODE node, const char* name)
{
    if (node != nullptr)
        node->name = name != nullptr ? name : "";
}

const char* CScene3D::GetNodeName(HSCENENODE node) const
{
    return node != nullptr ? node->name.c_str() : "";
}

void CScene3D::SetNodeTag(HSCENENODE node, int tag)
{
    if (node != nullptr)
        node->tag = tag;
}

int CScene3D::GetNodeTag(HSCENENODE node) const
{
    return node != nullptr ? node->tag : 0;
}

int CScene3D::GetNodeKind(HSCENENODE node) const
{
    return node != nullptr ? node->kind : 0;
}

HSCENENODE CScene3D::GetParent(HSCENENODE node) const
{
    return node != nullptr ? node->parent : nullptr;
}

void CScene3D::SetGroupVisible(HSCENENODE group, int visible)
{
    // The argument is reduced to true or false before the comparison, so passing 5 to a group that
    // is already visible changes nothing and does not raise the revision.
    if (group != nullptr && group->visible != (visible != 0)) {
        group->visible = visible != 0;
        ++m_data->geometryRevision;
    }
}

int CScene3D::IsGroupVisible(HSCENENODE group) const
{
    return group != nullptr && group->visible ? 1 : 0;
}

void CScene3D::SetGroupSeenThrough(HSCENENODE group, int on)
{
    if (group != nullptr && group->seenThrough != (on != 0)) {
        group->seenThrough = on != 0;
        ++m_data->geometryRevision;
    }
}

int CScene3D::IsGroupSeenThrough(HSCENENODE group) const
{
    return group != nullptr && group->seenThrough ? 1 : 0;
}

// Together with GetNextSibling this walks a group in the order its nodes were added; null ends the
// walk, and an empty group gives null at once.
HSCENENODE CScene3D::GroupGetFirstNode(HSCENENODE group) const
{
    return group != nullptr && !group->children.empty() ? group->children.front().get() : nullptr;
}

// Finds the node by searching the parent's list from the front, so a step costs more the later the
// node stands. The last sibling gives null.
HSCENENODE CScene3D::GetNextSibling(HSCENENODE node) const
{
    if (node == nullptr || node->parent == nullptr)
        return nullptr;
    const auto& siblings = node->parent->children;
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == node)
            return siblings[i + 1].get();
    return nullptr;
}

namespace {

// Searches depth first: a child is tested, then everything below it, then the next child. With
// equal names the first in that order wins. The starting node itself is not tested.
HSCENENODE Scene3DFindByName(SScene3DNode* tree, const char* name)
{
    for (auto& child : tree->children) {
        if (child->name == name)
            return child.get();
        if (HSCENENODE found = Scene3DFindByName(child.get(), name))
            return found;
    }
    return nullptr;
}

// Counts the node itself, so a scene with nothing in it gives 1. An instance counts as one node,
// and its target is not followed.
int Scene3DCount(const SScene3DNode* tree)
{
    int count = 1;
    for (const auto& child : tree->children)
        count += Scene3DCount(child.get());
    return count;
}

} // namespace

// A null group searches the whole scene.
HSCENENODE CScene3D::FindNodeByName(const char* name, HSCENENODE group) const
{
    if (name == nullptr)
        return nullptr;
    return Scene3DFindByName(group != nullptr ? group : m_data->root.get(), name);
}

// The node refers to the group without owning it. DeleteNode and ClearGroup null the reference
// when the target goes, so a reader of instanceOf must expect null.
HSCENENODE CScene3D::Instance(HSCENENODE group)
{
    auto node = MakeScene3DNode(kScene3DInstance);
    node->instanceOf = group;
    return m_data->Add(std::move(node));
}

int CScene3D::CountNodes() const
{
    return Scene3DCount(m_data->root.get());
}

// Push and Pop nodes carry no values; their meaning lies in their place among the siblings.
HSCENENODE CScene3D::Push()
{
    return m_data->Add(MakeScene3DNode(kScene3DPush));
}

HSCENENODE CScene3D::Pop()
{
    return m_data->Add(MakeScene3DNode(kScene3DPop));
}

HSCENENODE CScene3D::Translate(double x, double y, double z)
{
    auto node = MakeScene3DNode(kScene3DTranslate);
    node->v[0] = x, node->v[1] = y, node->v[2] = z;
    return m_data->Add(std::move(node));
}

HSCENENODE CScene3D::Rotate(double degrees, double ax, double ay, double az)
{
    auto node = MakeScene3DNode(kScene3DRotate);
    // The angle comes first and the axis after it; GetPrimitiveData hands the four back in this
    // order.
    node->v[0] = degrees, node->v[1] = ax, node->v[2] = ay, node->v[3] = az;
    return m_data->Add(std::move(node));
}

HSCENENODE CScene3D::Scale(double x, double y, double z)
{
    auto node = MakeScene3DNode(kScene3DScale);
    node->v[0] = x, node->v[1] = y, node->v[2] = z;
    return m_data->Add(std::move(node));
}

// Returns 1 when the node is a translation; otherwise returns 0 and leaves xyz untouched.
int CScene3D::TranslateEnquire(HSCENENODE node, double xyz[3]) const
{
    if (node == nullptr || node->kind != kScene3DTranslate)
        return 0;
    std::copy(node->v, node->v + 3, xyz);
    return 1;
}

// Changes the node in place, so its handle and its position among the siblings stay. Unlike
// SetColour it raises the revision.
void CScene3D::SetTranslate(HSCENENODE node, double x, double y, double z)
{
    if (node == nullptr || node->kind != kScene3DTranslate)
        return;
    node->v[0] = x, node->v[1] = y, node->v[2] = z;
    ++m_data->geometryRevision;
}

HSCENENODE CScene3D::Material(const float rgba[4])
{
    auto node = MakeScene3DNode(kScene3DMaterial);
    std::copy(rgba, rgba + 4, node->rgba);
    return m_data->Add(std::move(node));
}

// Makes the same kind of node as Material, with alpha fixed at 1, so ColourEnquire and SetColour
// work on both. SetColour later keeps the alpha that is there.
HSCENENODE CScene3D::Colour(float r, float g, float b)
{
    auto node = MakeScene3DNode(kScene3DMaterial);
    node->rgba[0] = r, node->rgba[1] = g, node->rgba[2] = b, node->rgba[3] = 1.0f;
    return m_data->Add(std::move(node));
}

int CScene3D::ColourEnquire(HSCENENODE node, float rgba[4]) const
{
    if (node == nullptr || node->kind != kScene3DMaterial)
        return 0;
    std::copy(node->rgba, node->rgba + 4, rgba);
    return 1;
}

void CScene3D::SetColour(HSCENENODE node, float r, float g, float b)
{
    // Primitives read their colour node when drawn: no geometry changes.
    if (node != nullptr && node->kind == kScene3DMaterial)
        node->rgba[0] = r, node->rgba[1] = g, node->rgba[2] = b;
}

// These values belong to the scene as a whole, not to a node, so the call adds nothing to the
// tree.
void CScene3D::SetMaterialProperties(const float ambient[4], const float diffuse[4], const float specular[3],
                                     float shininess)
{
    std::copy(ambient, ambient + 4, m_data->ambient);
    std::copy(diffuse, diffuse + 4, m_data->diffuse);
    std::copy(specular, specular + 3, m_data->specular);
    m_data->shininess = shininess;
    ++m_data->geometryRevision;
}

HSCENENODE CScene3D::FaceMode(int mode)
{
    auto node = MakeScene3DNode(kScene3DFaceMode);
    node->mode = mode;
    return m_data->Add(std::move(node));
}

HSCENENODE CScene3D::Box(double x1, double y1, double z1, double x2, double y2, double z2)
{
    auto node = MakeScene3DNode(kScene3DBox);
    // The corners are stored as given, without sorting, so x1 may be greater than x2.
    const double v[6] = {x1, y1, z1, x2, y2, z2};
    std::copy(v, v + 6, node->v);
    return m_data->Add(std::move(node));
}

HSCENENODE CScene3D::Cylinder(double length, double radius, int slices)
{
    auto node = MakeScene3DNode(kScene3DCylinder);
    node->v[0] = length, node->v[1] = radius;
    // A cylinder gets at least three sides: 1 becomes 3, while 12 stays 12.
    node->mode = std::max(3, slices);
    return m_data->Add(std::move(node));
}

// `count` is a number of points, so 3 * count floats are read: 4 points take 12. They are copied,
// and the caller's array may go afterwards. With a null pointer or a count below 1 the node is
// still made, with no points.
HSCENENODE CScene3D::VertexList(int mode, const float* xyz, int count)
{
    auto node = MakeScene3DNode(kScene3DVertexList);
    node->mode = mode;
    if (xyz != nullptr && count > 0)
        node->xyz.assign(xyz, xyz + 3 * count);
    return m_data->Add(std::move(node));
}

HSCENENODE CScene3D::Line(double x1, double y1, double z1, double x2, double y2, double z2)
{
    auto node = MakeScene3DNode(kScene3DLine);
    const double v[6] = {x1, y1, z1, x2, y2, z2};
    std::copy(v, v + 6, node->v);
    return m_data->Add(std::move(node));
}

HSCENENODE CScene3D::Point(double x, double y, double z, double size)
{
    auto node = MakeScene3DNode(kScene3DPoint);
    node->v[0] = x, node->v[1] = y, node->v[2] = z, node->v[3] = size;
    return m_data->Add(std::move(node));
}

HSCENENODE CScene3D::Text(const char* text, int font, double width, double depth, double height)
{
    auto node = MakeScene3DNode(kScene3DText);
    node->text = text != nullptr ? text : "";
    // The mode field has a different use for each kind: the font here, the number of slices in a
    // cylinder, the given mode in a vertex list or face mode.
    node->mode = font;
    node->v[0] = width, node->v[1] = depth, node->v[2] = height;
    return m_data->Add(std::move(node));
}

// Copies the numbers of a node in the order its maker stored them and returns how many there are:
// 2 for a cylinder, length and radius. Entries of v past that count are not written. Kinds without
// such numbers give 0.
int CScene3D::GetPrimitiveData(HSCENENODE node, double v[6]) const
{
    if (node == nullptr)
        return 0;
    int count = 0;
    switch (node->kind) {
    case kScene3DBox:
    case kScene3DLine: count = 6; break;
    case kScene3DCylinder: count = 2; break;
    case kScene3DPoint: count = 4; break;
    case kScene3DText: count = 3; break;
    case kScene3DTranslate:
    case kScene3DScale: count = 3; break;
    case kScene3DRotate: count = 4; break;
    default: return 0;
    }
    std::copy(node->v, node->v + count, v);
    return count;
}

// Gives out a pointer into the node, not a copy, so it must not be used after the node is deleted.
// On a node of another kind, mode and xyz are left as they were.
int CScene3D::GetVertexList(HSCENENODE node, int& mode, const float*& xyz) const
{
    if (node == nullptr || node->kind != kScene3DVertexList)
        return 0;
    mode = node->mode;
    xyz = node->xyz.data();
    // Three floats make a point, so 12 floats give 4.
    return static_cast<int>(node->xyz.size() / 3);
}

const char* CScene3D::GetText(HSCENENODE node) const
{
    return node != nullptr && node->kind == kScene3DText ? node->text.c_str() : "";
}

// Font numbers start at 1, because the size is taken after the push: the first font is 1 and sits
// at index 0.
int CScene3D::CreateFont(const char* face, int weight)
{
    m_data->fonts.push_back({face != nullptr ? face : "", weight, true});
    return static_cast<int>(m_data->fonts.size());
}


void CScene3D::SetBackground(float r, float g, float b)
{
    m_data->background[0] = r, m_data->background[1] = g, m_data->background[2] = b;
}

void CScene3D::GetBackground(float rgb[3]) const
{
    std::copy(m_data->background, m_data->background + 3, rgb);
}

// Setting a position also switches the light on, as SetLightColours does. An index outside 0 to
// kLights - 1 is ignored.
void CScene3D::SetLightPosition(int index, const float xyzw[4])
{
    if (index < 0 || index >= CScene3DData::kLights)
        return;
    std::copy(xyzw, xyzw + 4, m_data->lights[index].position);
    m_data->lights[index].on = true;
    ++m_data->geometryRevision;
}

void CScene3D::SetLightColours(int index, const float ambient[4], const float diffuse[4], const float[4])
{
    if (index < 0 || index >= CScene3DData::kLights)
        return;
    std::copy(ambient, ambient + 4, m_data->lights[index].ambient);
    std::copy(diffuse, diffuse + 4, m_data->lights[index].diffuse);
    m_data->lights[index].on = true;
    ++m_data->geometryRevision;
}

void CScene3D::SetOption(int option, int on)
{
    m_data->options[option] = on != 0 ? 1 : 0;
    // Only the lighting option counts as a change of geometry; the others are stored without
    // raising the revision.
    if (option == kScene3DOptionLighting)
        ++m_data->geometryRevision;
}

int CScene3D::GetOption(int option) const
{
    // Uses find so that asking does not add an entry; an option that was never set reads as 0.
    const auto it = m_data->options.find(option);
    return it != m_data->options.end() ? it->second : 0;
}

void CScene3D::SetPerspective(double fieldOfView, double nearPlane, double farPlane)
{
    m_data->camera.fieldOfView = fieldOfView;
    m_data->camera.nearPlane = nearPlane;
    m_data->camera.farPlane = farPlane;
}

void CScene3D::SetCamera(const double eye[3], const double direction[3], const double up[3])
{
    std::copy(eye, eye + 3, m_data->camera.eye);
    std::copy(direction, direction + 3, m_data->camera.direction);
    std::copy(up, up + 3, m_data->camera.up);
}

void CScene3D::GetCamera(double eye[3], double direction[3], double up[3]) const
{
    std::copy(m_data->camera.eye, m_data->camera.eye + 3, eye);
    std::copy(m_data->camera.direction, m_data->camera.direction + 3, direction);
    std::copy(m_data->camera.up, m_data->camera.up + 3, up);
}

// Saves the whole camera, the perspective values included, and replaces a view of the same name.
// The turn made by mouse or keys is not part of it.
void CScene3D::StoreView(const char* name)
{
    m_data->views[name != nullptr ? name : ""] = m_data->camera;
}

// An unknown name returns 0 and leaves the camera alone.
int CScene3D::SelectView(const char* name)
{
    const auto it = m_data->views.find(name != nullptr ? name : "");
    if (it == m_data->views.end())
        return 0;
    m_data->camera = it->second;
    // The turn comes on top of the camera, so it is cleared to show the view as it was stored.
    m_data->turnX = m_data->turnZ = 0.0;
    return 1;
}

void CScene3D::MoveCameraTo(double x, double y, double z)
{
    m_data->camera.eye[0] = x, m_data->camera.eye[1] = y, m_data->camera.eye[2] = z;
}

void CScene3D::SetRedrawHandler(std::function<void()> handler)
{
    m_data->redraw = std::move(handler);
}

void CScene3D::Redraw()
{
    // Calling an empty std::function throws, so without a handler this does nothing.
    if (m_data->redraw)
        m_data->redraw();
}

int CScene3D::OnLeftButtonDown(int x, int y)
{
    m_data->dragging = true;
    m_data->dragX = x, m_data->dragY = y;
    return 1;
}

// Returns 1 only if a drag was under way, so a release whose press was not seen here counts as not
// handled.
int CScene3D::OnLeftButtonUp(int, int)
{
    const bool was = m_data->dragging;
    m_data->dragging = false;
    return was ? 1 : 0;
}

int CScene3D::OnMouseMove(int x, int y, int leftHeld, int width, int height)
{
    // A held button is not enough: the press must have come through OnLeftButtonDown, which sets
    // the start of the drag. The size test also keeps the divisions below from dividing by zero.
    if (!leftHeld || !m_data->dragging || width <= 0 || height <= 0)
        return 0;
    // A drag across the whole view turns it half round.
    m_data->turnZ += 180.0 * (x - m_data->dragX) / width;
    // The tilt stops at 90 degrees either way, while turnZ runs on without a limit. In a view 400
    // high, moving down by 100 adds 180 * 100 / 400 = 45 degrees.
    m_data->turnX = std::clamp(m_data->turnX + 180.0 * (y - m_data->dragY) / height, -90.0, 90.0);
    // The next move is measured from here, so each event adds only its own distance.
    m_data->dragX = x, m_data->dragY = y;
    Redraw();
    return 1;
}

int CScene3D::OnKey(int key)
{
    // Arrow keys turn, + and - move the camera along its direction.
    CScene3DData::SCamera& camera = m_data->camera;
    switch (key) {
    case 0x25: m_data->turnZ -= 5.0; break;
    case 0x27: m_data->turnZ += 5.0; break;
    case 0x26: m_data->turnX = std::max(-90.0, m_data->turnX - 5.0); break;
    case 0x28: m_data->turnX = std::min(90.0, m_data->turnX + 5.0); break;
    case '+':
    case '-': {
        // The step is a tenth of the eye's distance from the origin, so it shrinks on the way in.
        // With the eye at (0, -10, 0) and direction (0, 1, 0), + moves it to -9 and the next + to
        // -8.1. The length of the direction vector scales the step too.
        const double step = (key == '+' ? 0.1 : -0.1) * std::sqrt(camera.eye[0] * camera.eye[0] +
                                                                  camera.eye[1] * camera.eye[1] +
                                                                  camera.eye[2] * camera.eye[2]);
        for (int i = 0; i < 3; ++i)
            camera.eye[i] += step * camera.direction[i];
        break;
    }
    default:
        // Other keys return 0 without a redraw, so the caller can tell that they were not used.
        return 0;
    }
    Redraw();
    return 1;
}

// The turn is kept apart from the camera, so a caller that draws the scene needs both this and
// GetCamera.
void CScene3D::GetViewTurn(double& aboutX, double& aboutZ) const
{
    aboutX = m_data->turnX;
    aboutZ = m_data->turnZ;
}
