#pragma once
// FusionBack: on a big building object, standing in the anchor of its
// group's lowest corner. It names the kind the other cells return to when
// the group is broken. On start it registers its split check with the
// anchor grid; on destruction it unregisters it and takes its companion
// object (showClone) with it.
//
// The split check runs whenever the shovel is used anywhere on the map: if
// one of the four cells no longer holds the big kind, the other three get
// one-cell buildings of the return kind and the big building goes.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/base/catalogue.h"
#include "game/map/game_pos_unit.h"

namespace town {

class FusionBack : public engine::Behaviour {
    ENGINE_COMPONENT(FusionBack)
  public:
    // The group's lowest corner.
    int x = -1;
    int y = -1;
    // The big kind, read from the corner cell on creation.
    建筑 jianzhu = 建筑::空地;
    // The kind the other cells return to (set in the template).
    建筑 fusionBack = 建筑::空地;
    // This building's split check, as registered with the grid.
    GamePosUnit::FusionBackCheck fusionBackAction;
    // Destroyed together with the big building (set in the template).
    engine::Handle<engine::Object> showClone;

    void CheackFusionBack();

    void awake() override;
    void start() override;
    void onDestroy() override;
    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace town
