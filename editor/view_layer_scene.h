// view_layer_scene.h: the view layer's panel (data/ui/view_layer.json) built under the manager's
// groupLayer2: its four option sliders, the fish-eye, shadow and anti-aliasing toggles, the two
// resets and the way back to the editing layer, handed to the manager.
#pragma once

class gestoMainManager;

namespace viewlayer {

void buildViewLayer(gestoMainManager& m);

}  // namespace viewlayer
