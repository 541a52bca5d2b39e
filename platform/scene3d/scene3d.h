// A retained 3-D scene drawn by a software renderer into a picture: named
// groups of transforms, materials and primitives (boxes, cylinders along z,
// vertex lists, lines, points and text), a perspective camera, picking by a
// ray through the same camera, and the mouse and keyboard navigation of the
// view. No graphics context is needed: scenes render off screen and print.
//
// Nodes are added at the insertion point (the open group). Inside a group,
// transforms and colours hold for the nodes after them until the group ends
// or a pop restores the state of the matching push.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QImage;
struct SScene3DNode;
class CScene3DData;

using HSCENENODE = SScene3DNode*;

// The vertex list modes (the OpenGL primitive numbers).
enum EScene3DMode : int {
    kScene3DPoints = 0,
    kScene3DLines = 1,
    kScene3DLineLoop = 2,
    kScene3DLineStrip = 3,
    kScene3DTriangles = 4,
    kScene3DTriangleStrip = 5,
    kScene3DTriangleFan = 6,
    kScene3DPolygon = 9,
};

// Node kinds a caller can tell apart.
enum EScene3DKind : int {
    kScene3DGroup = 1,
    kScene3DMaterial = 2001,
    kScene3DTranslate = 2015,
    kScene3DRotate = 2016,
    kScene3DScale = 2017,
    kScene3DPush = 2018,
    kScene3DPop = 2019,
    kScene3DBox = 2030,
    kScene3DCylinder = 2031,
    kScene3DVertexList = 2032,
    kScene3DLine = 2033,
    kScene3DPoint = 2034,
    kScene3DText = 2035,
    kScene3DFaceMode = 2036,
    kScene3DInstance = 2037,
};

// Face modes: both faces filled, or front faces only.
constexpr int kScene3DFaceBoth = 1032;
constexpr int kScene3DFaceFront = 1028;
// Options.
constexpr int kScene3DOptionDepthTest = 4;
constexpr int kScene3DOptionLighting = 5;
constexpr int kScene3DOptionPicking = 6;
constexpr int kScene3DOptionNavigation = 8;

struct SScene3DPick
{
    int hit = 0;
    HSCENENODE node = nullptr;
    double point[3] = {0, 0, 0};
};

class CScene3D
{
public:
    CScene3D(const char* name, int style);
    ~CScene3D();
    CScene3D(const CScene3D&) = delete;
    CScene3D& operator=(const CScene3D&) = delete;

    const std::string& GetName() const;
    int GetStyle() const;

    // Groups and the insertion point.
    HSCENENODE BeginGroup();
    void EndGroup();
    void SetInsertionPoint(HSCENENODE group);
    HSCENENODE GetInsertionPoint() const;
    HSCENENODE GetRoot() const;
    // Deletes every node inside the group; the group stays where it is.
    void ClearGroup(HSCENENODE group);
    void DeleteNode(HSCENENODE node);
    void ClearScene();
    void SetNodeName(HSCENENODE node, const char* name);
    const char* GetNodeName(HSCENENODE node) const;
    void SetNodeTag(HSCENENODE node, int tag);
    int GetNodeTag(HSCENENODE node) const;
    int GetNodeKind(HSCENENODE node) const;
    HSCENENODE GetParent(HSCENENODE node) const;
    void SetGroupVisible(HSCENENODE group, int visible);
    int IsGroupVisible(HSCENENODE group) const;
    // A group seen through the faces in front of it (markers that must not
    // be lost behind the scene): where something stands before it, it is
    // drawn faded over it, and its texts too; among themselves its parts
    // hide each other as usual. Picking is not changed.
    void SetGroupSeenThrough(HSCENENODE group, int on);
    int IsGroupSeenThrough(HSCENENODE group) const;
    HSCENENODE GroupGetFirstNode(HSCENENODE group) const;
    HSCENENODE GetNextSibling(HSCENENODE node) const;
    // The first node of that name under the group (the whole scene for
    // null), searched depth first.
    HSCENENODE FindNodeByName(const char* name, HSCENENODE group) const;
    // The group drawn again here with the transform in force.
    HSCENENODE Instance(HSCENENODE group);
    // Every node of the scene (tests and benchmarks).
    int CountNodes() const;

    // Transforms.
    HSCENENODE Push();
    HSCENENODE Pop();
    HSCENENODE Translate(double x, double y, double z);
    HSCENENODE Rotate(double degrees, double ax, double ay, double az);
    HSCENENODE Scale(double x, double y, double z);
    int TranslateEnquire(HSCENENODE node, double xyz[3]) const;
    void SetTranslate(HSCENENODE node, double x, double y, double z);

    // Appearance: colours (0..1) hold until changed or the group ends.
    HSCENENODE Material(const float rgba[4]);
    HSCENENODE Colour(float r, float g, float b);
    int ColourEnquire(HSCENENODE node, float rgba[4]) const;
    void SetColour(HSCENENODE node, float r, float g, float b);
    void SetMaterialProperties(const float ambient[4], const float diffuse[4], const float specular[3],
                               float shininess);
    HSCENENODE FaceMode(int mode);

    // Primitives.
    HSCENENODE Box(double x1, double y1, double z1, double x2, double y2, double z2);
    // A closed cylinder from z = 0 to z = length.
    HSCENENODE Cylinder(double length, double radius, int slices = 16);
    HSCENENODE VertexList(int mode, const float* xyz, int count);
    HSCENENODE Line(double x1, double y1, double z1, double x2, double y2, double z2);
    HSCENENODE Point(double x, double y, double z, double size);
    // Text from the local origin, width along x and height along y.
    HSCENENODE Text(const char* text, int font, double width, double depth, double height);
    const char* GetText(HSCENENODE node) const;
    // A primitive's numbers: box corners, cylinder length and radius, line
    // ends, point and size, text width, depth and height; its vertex
    // list's mode and vertices (x, y, z). The count of numbers.
    int GetPrimitiveData(HSCENENODE node, double v[6]) const;
    int GetVertexList(HSCENENODE node, int& mode, const float*& xyz) const;
    int CreateFont(const char* face, int weight);

    // Set-up.
    void SetBackground(float r, float g, float b);
    void GetBackground(float rgb[3]) const;
    void SetLightPosition(int index, const float xyzw[4]);
    void SetLightColours(int index, const float ambient[4], const float diffuse[4], const float specular[4]);
    void SetOption(int option, int on);
    int GetOption(int option) const;
    void SetPerspective(double fieldOfView, double nearPlane, double farPlane);
    void SetCamera(const double eye[3], const double direction[3], const double up[3]);
    void GetCamera(double eye[3], double direction[3], double up[3]) const;
    void StoreView(const char* name);
    int SelectView(const char* name);
    void MoveCameraTo(double x, double y, double z);

    // Drawing: the whole picture at its size; the redraw handler is told
    // when the scene wants to be drawn again.
    void Render(QImage& image) const;
    void SetRedrawHandler(std::function<void()> handler);
    void Redraw();
    // The nearest picked primitive under the pixel of a view of that size
    // (primitives of hidden groups and of groups outside picking are not
    // hit). The node is the primitive; its group names what was hit. With
    // taggedOnly, primitives whose tag is 0 are seen through.
    SScene3DPick Pick(int x, int y, int width, int height, int taggedOnly = 0) const;
    // The camera of a view of that size: where a world point is drawn
    // (false behind the eye), and the ray through a point of the view
    // (pixel coordinates, not pixel centres) in world space, normalised.
    bool ProjectPoint(const double xyz[3], int width, int height, double& x, double& y) const;
    void GetRay(double x, double y, int width, int height, double origin[3], double direction[3]) const;

    // The library's own navigation: a drag with the left button turns the
    // view, keys turn and zoom it. Each returns non-zero when it acted.
    int OnLeftButtonDown(int x, int y);
    int OnLeftButtonUp(int x, int y);
    int OnMouseMove(int x, int y, int leftHeld, int width, int height);
    int OnKey(int key);
    // The view's turn (degrees about x and about z) from navigation.
    void GetViewTurn(double& aboutX, double& aboutZ) const;

private:
    std::unique_ptr<CScene3DData> m_data;
};
