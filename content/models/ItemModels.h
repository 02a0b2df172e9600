// ItemModels: the templates of every pooled track item. Each stands with its feet at the origin,
// its front towards -z (the runner comes from there), carries its tag and a trigger volume sized
// to the model (hazards on layer 12), and a child that hands it back to its pool once passed.
#pragma once
#include <string>
#include <vector>

#include "engine/object/Prefab.h"

/// One pool of the run scene: the ObjectPoolingManager field it fills and its templates in order.
struct PoolContent {
    std::string field;
    std::vector<const eng::Prefab*> templates;
};

/// Every pool of the manager, in its declaration order (entry i is PoolId i), each with its templates.
const std::vector<PoolContent>& PoolTemplates();

// Coins and gems (ItemModels.cpp).
const eng::Prefab& CoinTemplate();
const eng::Prefab& GemTemplate();
const eng::Prefab& ChocolateTemplate();
const eng::Prefab& SweetTemplate();
const eng::Prefab& PaperCandyTemplate();
const eng::Prefab& RainbowItemTemplate();

// Plants and the flower arch (ItemModelsPlants.cpp).
const eng::Prefab& FlowerArchTemplate();
const eng::Prefab& RedMushroom1Template();
const eng::Prefab& RedMushroom2Template();
const eng::Prefab& GreenMushroomTemplate();
const eng::Prefab& PalmTreeTemplate();
const eng::Prefab& SmallTreeTemplate();
const eng::Prefab& SunflowerTemplate();
const eng::Prefab& TulipsTemplate();
const eng::Prefab& DaisiesTemplate();

// Stairs, crate, boulder and hazelnut (ItemModelsProps.cpp).
const eng::Prefab& WoodBoxTemplate();
const eng::Prefab& StairsNormalTemplate();
const eng::Prefab& StairsBothTemplate();
const eng::Prefab& StairsLongTemplate();
const eng::Prefab& StoneTemplate();
const eng::Prefab& HazelnutTemplate();
