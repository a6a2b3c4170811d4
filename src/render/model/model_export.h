#pragma once
// The figures and guns of the game's prefabs, made into models from the
// procedural kits (content/mesh/figure_kit): the exporter behind
// gravewick-models (scripts/make-models), and what the check against the
// committed files rebuilds. Each figure is one skinned mesh over the prefab's
// own joints plus elbows and knees, with a clip for every animation state of
// its animator; zombie colours are variants of one model. Each gun held in the
// hand is a rigid model with its grip and muzzle as nodes. Needs the content
// prefabs registered.
#include "render/model/model_source.h"

#include <string>
#include <vector>

namespace gw::render {

// Names of the figure models: the survivors ("Player_04" ...), the ordinary
// zombie models ("SimpleZombies_01" ...), the boomer and the tank.
std::vector<std::string> FigureModelNames();
// Names of the gun models: the weapon objects the survivors hold ("Weapon_Pistol" ...).
std::vector<std::string> GunModelNames();
// File of a model below assets/models.
std::string FigureModelFile(const std::string& name);
std::string GunModelFile(const std::string& name);
// The model and colour variant a figure's root object is drawn from:
// "SimpleZombies_01_Blue" is SimpleZombies_01 in Blue, "Player_04" its own "default".
void FigureModelOf(const std::string& rootName, std::string& model, std::string& variant);

// The clip of a figure's flinch when hit: no state of the rules plays it, the
// window lays it over whatever the figure plays for a moment after a hit.
inline constexpr const char* kHitClip = "Hit";

bool ExportFigure(const std::string& name, ModelSource& out, std::string& error);
bool ExportGun(const std::string& name, ModelSource& out, std::string& error);

// The joint names of a figure model that the engine's animator does not pose:
// the model's clips give them.
bool IsModelOwnJoint(const std::string& node);

}  // namespace gw::render
