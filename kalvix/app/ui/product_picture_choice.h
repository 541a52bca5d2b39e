// Which picture of a run's product the printed reports get, by the
// installation's product kind: the board window for a board model with its
// node grid, the 3-D probe window for food and kiln loads with placed probes,
// else the
// product picture with its probe labels.
#pragma once

class CProduct;

enum class EProductPictureRenderer {
    ProductPicture,
    BoardWindow,
    ProbeWindow3D,
};

struct SProductPictureChoice
{
    EProductPictureRenderer renderer = EProductPictureRenderer::ProductPicture;
    // The probes drawn: the product's, at most 3 for a reflow product of
    // probe layout 1.
    int probeCount = 0;
    // Furnace, food and kiln products: labels of the run's probes, round.
    bool furnaceFoodKiln = false;
    // A solar installation whose run's oven has type 6: the divided map.
    bool solarOvenType6 = false;
    // The 3-D window shows a kiln load.
    bool kiln = false;
};

// The product has probe places of its own: at least one probe away from
// the origin (the probe windows choose their view by the same rule).
bool ProductHasProbePositions(const CProduct& product);
// productKind: the installation's product family; ovenType: the type code
// of the run's oven, -1 without an oven.
SProductPictureChoice ChooseProductPicture(int productKind, const CProduct& product, int ovenType);
