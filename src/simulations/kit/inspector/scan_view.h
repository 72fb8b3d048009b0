#pragma once

#include <QWidget>

namespace corvane {

class SharedMemory;

// A run of slots drawn as the scan it is: a ring of rays around the device, each ray's slot
// holding the distance to what the ray meets. Ray k points k·360/(count−1) degrees from the
// device's right towards its left, so the middle ray points ahead, drawn upwards; 0 means the
// ray met nothing within reach. It reads the block when it paints, and paints when told.
class ScanView : public QWidget {
    Q_OBJECT

public:
    // The farthest distance a ray reports, the picture's outer ring.
    static constexpr int reach = 100;

    ScanView(const SharedMemory& memory, int firstSlot, int count, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {160, 160}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SharedMemory& m_memory;
    int m_first;
    int m_count;
};

}  // namespace corvane
