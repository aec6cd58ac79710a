#include "ui/graphic_cast.h"

void GraphicCast::OnPopulateMesh(engine::UIMesh& mesh) {
    // The rectangle is still built (it is what gets hit); only nothing is drawn.
    engine::Graphic::OnPopulateMesh(mesh);
    mesh.Clear();
}
