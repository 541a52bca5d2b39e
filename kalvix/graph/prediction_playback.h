// The stepping of a prediction's playback, without its window: the sample
// shown and the frame reached (the product's step through the oven) for
// the timer, the step buttons, the end buttons and the slider. A predicted
// run of fewer than two samples has nothing to play: then every operation
// does nothing.
#pragma once

class CPredictionPlayback
{
public:
    static constexpr int kFramesPerRun = 50;
    static constexpr int kFrameMs = 100;

    // The predicted run's sample count (of its first probe) and the oven's
    // length in millimetres.
    void SetUp(int sampleCount, double ovenLengthMm);
    bool CanPlay() const { return m_lastSample >= 1; }

    int GetSampleIndex() const { return m_sampleIndex; }
    int GetFrame() const { return m_frame; }
    int GetStepSamples() const { return m_stepSamples; }
    int GetLastSample() const { return m_lastSample; }
    // The frames of the whole run (at least 1).
    int GetFrameCount() const { return m_frameCount; }
    // The slider's position and the oven marker's place.
    int GetSliderPosition() const { return m_slider; }
    double GetMarkerMm() const { return m_frame * m_mmPerStep; }
    bool IsPlaying() const { return m_playing; }

    // From the start, playing; false when there is nothing to play.
    bool Start();
    // A tick of the timer: true when a new sample is to be shown; false
    // when the end was passed (playing stops) or there is nothing to play.
    bool Tick();
    void Play() { m_playing = CanPlay(); }
    void Pause() { m_playing = false; }
    // Back to the start, stopped.
    bool Rewind();
    // The second-to-last sample at the last frame, stopped.
    bool End();
    bool StepBack();
    bool StepForward();
    // The slider was let go at a position.
    bool SliderReleased(int position);

private:
    int m_sampleIndex = 0;
    int m_frame = 0;
    int m_stepSamples = 1;
    int m_lastSample = 0;
    int m_slider = 0;
    int m_frameCount = 1;
    double m_mmPerStep = 0.0;
    bool m_playing = false;
};
