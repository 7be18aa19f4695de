#pragma once
// A recording drawn in the scene as a row of vertical bars, one per magnitude, with a translucent playback
// cursor and the selected part in green; the learner selects a part by dragging across it and plays it by
// clicking. CWaveformObject shows a lesson recording and plays it through the speech manager;
// CRecordingWaveform shows the learner's own take and plays it from slot 4.
#include <cstdint>
#include <memory>

#include "mindmap/scene_object.h"
#include "rlib/draw_manager.h"
#include "sound/waveform_data.h"

constexpr int kWaveformVertexStore = 128000;
constexpr int kWaveformVertexLimit = 127996;
constexpr uint32_t kWaveformCursorColour = 0x50FFFFFF;
constexpr uint32_t kWaveformBarColour = 0xFFFFFFFF;
constexpr uint32_t kWaveformSelectedColour = 0xFF00FF00;

class CWaveformObject : public CSceneObject {
public:
    CWaveformObject();
    ~CWaveformObject() override = default;

    bool Create(int id, const SceneObjectRow& row, const char16_t* name0, const char16_t* name1) override;
    bool Release() override { return true; }
    bool Render() override;
    bool Remove() override;
    // A frame's update at the native width.
    void Update() override { Update(1.0f); }
    // Pick, spin, the bars at `width` (the waveform is 10 x width units long) and the cursor.
    void Update(float width);
    void SetMaterialSource() override {}
    void Reset() override;
    void SetScale(int side, float x, float y, float z, bool clamp) override;
    void SetScaleAlways(int, float, float, float, bool) override {}
    void GetBounds(int side, gfx::Vec3* min, gfx::Vec3* max) const override;

    virtual void SetSource(int side, int source);
    virtual bool PlaySelection();
    virtual void UpdateCursor();

    // Rebuilds every vertex from the magnitudes. No magnitudes, or a width that is not a positive number,
    // draws nothing.
    void Build(float width);
    void AddVertex(uint32_t colour, float nx, float ny, float nz, float x, float y, float z);
    CWaveformData* GetWaveformData() { return m_pMagnitudes.get(); }
    const CWaveformData* GetWaveformData() const { return m_pMagnitudes.get(); }
    void SetBounds(const gfx::Vec3& min, const gfx::Vec3& max);
    void UpdateCentring(int side);
    void ScaleBounds(int side, float x, float y, float z);
    void SetAmplitude(float amplitude) { m_fAmplitude = amplitude; }
    // Kept for the pair's record; the bars always take their step from the width.
    void SetFixedStep(float step) { m_fFixedStep = step; }

    void SetSelecting(bool on) { m_bSelecting = on; }
    bool IsSelecting() const { return m_bSelecting; }
    void SetSelectionAtPick();
    void ExtendSelection();
    void ClearSelection();
    bool IsPickInsideSelection() const;
    void SetSelection(float start, float end) {
        m_fSelectionStart = start;
        m_fSelectionEnd = end;
    }

    int GetVertexCount() const { return m_nVertexCount; }
    const GridVertex* GetVertices() const { return m_pVertices.get(); }
    float GetCursor() const { return m_fCursor; }
    float GetSelectionStart() const { return m_fSelectionStart; }
    float GetSelectionEnd() const { return m_fSelectionEnd; }
    float GetPlayLength() const { return m_fPlayLength; }
    float GetAmplitude() const { return m_fAmplitude; }
    int GetSide() const { return m_nSide; }
    int GetSource() const { return m_nSource; }
    // The translation that centres side 0 on its position (x only).
    float GetCentringX() const { return m_fCentringX; }

protected:
    // Start and end clipped to 1, the cursor at the start and the length of the part to play.
    void PrepareSelectionPlay();

    std::unique_ptr<GridVertex[]> m_pVertices;
    int32_t m_nVertexCount = 0;
    int32_t m_nSide = 0;
    int32_t m_nSource = -1;
    float m_fAmplitude = 1.0f;
    float m_fCursor = 0.0f;
    float m_fSelectionStart = 0.0f;
    float m_fSelectionEnd = 0.0f;
    float m_fPlayLength = 0.0f;
    float m_fFixedStep = 0.0f;
    float m_fCentringX = 0.0f;
    bool m_bSelecting = false;
    gfx::Vec3 m_BoxMin{0, -1, -0.2f};
    gfx::Vec3 m_BoxMax{0, 1, 0.2f};
    std::unique_ptr<CWaveformData> m_pMagnitudes;
};

// The learner's own take: its source is the sound slot, and it plays through the recording playback.
class CRecordingWaveform : public CWaveformObject {
public:
    void SetSource(int side, int slot) override;
    bool PlaySelection() override;
    void UpdateCursor() override;
};
