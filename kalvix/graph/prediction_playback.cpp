/*
 * Turns timer ticks, buttons and slider moves into a sample index, a frame and a slider position.
 * SetUp must come first, because it fixes the step size that the other methods use; until then
 * CanPlay is false and they change nothing.
 */
#include "kalvix/graph/prediction_playback.h"

#include <algorithm>

void CPredictionPlayback::SetUp(int sampleCount, double ovenLengthMm)
{
    // With 120 samples the last is 119, the step 119 / 50 = 2 and the frame count 59. The lower
    // limits of 1 prevent a division by zero for short runs.
    m_lastSample = std::max(0, sampleCount - 1);
    m_stepSamples = std::max(1, m_lastSample / kFramesPerRun);
    m_frameCount = std::max(1, m_lastSample / m_stepSamples);
    m_mmPerStep = ovenLengthMm / m_frameCount;
    m_sampleIndex = 0;
    m_frame = 0;
    m_slider = 0;
    m_playing = false;
}

bool CPredictionPlayback::Start()
{
    if (!CanPlay())
        return false;
    m_sampleIndex = 0;
    m_frame = 0;
    m_slider = 0;
    m_playing = true;
    return true;
}

bool CPredictionPlayback::Tick()
{
    if (!CanPlay())
        return false;
    m_sampleIndex += m_stepSamples;
    ++m_frame;
    m_slider = std::min(m_sampleIndex, m_lastSample);
    // Landing exactly on the last sample still counts as a new one; the tick after it stops
    // playback.
    if (m_sampleIndex > m_lastSample) {
        m_playing = false;
        return false;
    }
    return true;
}

bool CPredictionPlayback::Rewind()
{
    if (!CanPlay())
        return false;
    m_playing = false;
    m_sampleIndex = 0;
    m_frame = 0;
    m_slider = 0;
    return true;
}

bool CPredictionPlayback::End()
{
    if (!CanPlay())
        return false;
    m_playing = false;
    m_sampleIndex = m_lastSample - 1;
    m_frame = kFramesPerRun;
    m_slider = m_lastSample;
    return true;
}

bool CPredictionPlayback::StepBack()
{
    if (!CanPlay() || m_frame <= 0)
        return false;
    m_sampleIndex = std::max(0, m_sampleIndex - m_stepSamples);
    // Frame 0 always means sample 0. With a step of 10, a slider released at 17 is frame 1;
    // stepping back gives 7, which becomes 0.
    if (--m_frame == 0)
        m_sampleIndex = 0;
    m_slider = m_sampleIndex;
    return true;
}

bool CPredictionPlayback::StepForward()
{
    if (!CanPlay())
        return false;
    m_sampleIndex += m_stepSamples;
    if (m_sampleIndex > m_lastSample) {
        m_sampleIndex = m_lastSample;
        m_frame = m_lastSample / m_stepSamples;
    } else {
        ++m_frame;
    }
    m_slider = m_sampleIndex;
    return true;
}

bool CPredictionPlayback::SliderReleased(int position)
{
    if (!CanPlay())
        return false;
    m_sampleIndex = std::clamp(position, 0, m_lastSample);
    m_frame = m_sampleIndex / m_stepSamples;
    m_slider = m_sampleIndex;
    return true;
}
