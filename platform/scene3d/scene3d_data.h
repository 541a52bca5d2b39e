// The inside of a scene: its node tree, camera, lights and the world-space
// primitives the renderer and the picking share (rebuilt when the geometry
// changed, never for a colour change).
#pragma once

#include "platform/scene3d/scene3d.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SScene3DNode
{
    int kind = 0;
    std::string name;
    int tag = 0;
    bool visible = true;
    // A group whose primitives show through the faces in front of them.
    bool seenThrough = false;
    SScene3DNode* parent = nullptr;
    std::vector<std::unique_ptr<SScene3DNode>> children;
    double v[6] = {0, 0, 0, 0, 0, 0};
    float rgba[4] = {1, 1, 1, 1};
    int mode = 0;
    std::vector<float> xyz;
    std::string text;
    SScene3DNode* instanceOf = nullptr;
};

class CScene3DData
{
public:
    HSCENENODE Add(std::unique_ptr<SScene3DNode> node);

    struct SCamera
    {
        double eye[3] = {0, 0, 100};
        double direction[3] = {0, 0, -1};
        double up[3] = {0, 1, 0};
        double fieldOfView = 45.0;
        double nearPlane = 0.1;
        double farPlane = 10000.0;
    };
    struct SLight
    {
        bool on = false;
        float position[4] = {0, 0, 1, 0};
        float ambient[4] = {0, 0, 0, 1};
        float diffuse[4] = {1, 1, 1, 1};
    };
    struct SFont
    {
        std::string face;
        int weight = 400;
        bool live = true;
    };

    // World-space primitives. A colour is read from its node when drawn;
    // "over" marks a primitive of a group seen through what stands before it.
    struct STriangle
    {
        float p[3][3];
        float shade;
        const SScene3DNode* colour;
        const SScene3DNode* primitive;
        bool drawn;
        bool over;
    };
    struct SSegment
    {
        float a[3], b[3];
        const SScene3DNode* colour;
        bool over;
    };
    struct SDot
    {
        float p[3];
        float size;
        const SScene3DNode* colour;
        bool over;
    };
    struct SLabel
    {
        float origin[3], xEnd[3], yEnd[3];
        const SScene3DNode* colour;
        const SScene3DNode* primitive;
        bool over;
    };
    struct SWorld
    {
        long revision = -1;
        std::vector<STriangle> triangles;
        std::vector<SSegment> segments;
        std::vector<SDot> dots;
        std::vector<SLabel> labels;
    };
    const SWorld& World() const;
    int GetLightingOption() const;

    std::string name;
    int style = 4;
    std::unique_ptr<SScene3DNode> root;
    SScene3DNode* insertion = nullptr;
    long geometryRevision = 0;
    SCamera camera;
    std::map<std::string, SCamera> views;
    static constexpr int kLights = 8;
    SLight lights[kLights];
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float specular[3] = {0, 0, 0};
    float shininess = 0;
    float background[3] = {0, 0, 0};
    std::map<int, int> options;
    std::vector<SFont> fonts;
    std::function<void()> redraw;
    double turnX = 0.0, turnZ = 0.0;
    bool dragging = false;
    int dragX = 0, dragY = 0;

private:
    mutable SWorld m_world;
};
