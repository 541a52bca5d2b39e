#include "kalvix/prediction/ui/g_pcb_window.h"

#include <QWheelEvent>

#include <algorithm>

CGPcbWindow::CGPcbWindow() = default;

CGPcbWindow::~CGPcbWindow() = default;

void CGPcbWindow::Set(int& member, int on)
{
    member = on ? 1 : 0;
    update();
}

void CGPcbWindow::SetViewSettingAndRebuild(int setting)
{
    m_viewSetting = setting;
    RefreshScene();
}

void CGPcbWindow::RefreshScene()
{
    ++m_sceneBuilds;
    update();
}

void CGPcbWindow::UpdateScene(int full)
{
    if (full)
        ++m_sceneBuilds;
    update();
}

void CGPcbWindow::HighlightDefinition(const CString& name)
{
    m_highlighted = name;
    update();
}

void CGPcbWindow::ResetView()
{
    m_viewScale = 1.0;
    update();
}

void CGPcbWindow::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        m_viewScale = std::clamp(m_viewScale * (steps > 0 ? 1.25 : 0.8), 0.25, 8.0);
        update();
    }
    event->accept();
}
