#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "visuals/AttractedParticles.h"

// The effects demo (`./town play --scene effects`): a tap on one of the world objects plays "Puff" there and sends
// a flight of coins from it to the coin icon of the interface, which pulses at every landing.
class EffectsDemo : public engine::Behaviour {
public:
    // The objects a tap may hit, each within `reach` world units of its position.
    std::vector<engine::Ref<engine::Object>> objects;
    // The interface icon the coins fly to.
    engine::Ref<engine::Object> icon;
    float reach = 0.9f;
    // What each flight stands for, and the flight's template in the pool "particles".
    double amount = 1500.0;
    int itemId = 0;
    std::string flight = "Flight";

    // Plays the puff on the object and sends its coins; the flight, or none without the pool or its template.
    AttractedParticles* Tap(engine::Object& object);
    // Landings of the demo's item heard, and flights that had their last landing.
    int Landings() const { return landings_; }
    int Flights() const { return flights_; }

    static void Describe(engine::ClassBuilder<EffectsDemo>& c);

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Object* ObjectUnderPointer() const;
    void Pulse();

    decltype(AttractedParticles::OnParticleHit)::Token hitToken_;
    engine::Vector3 iconScale_ = engine::Vector3::One();
    int landings_ = 0;
    int flights_ = 0;
};
