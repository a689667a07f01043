/*
 * Turns per-frame stream requests into single sparks that fly along a bowed path and fade. A
 * request adds to its key's fraction of owed sparks, and the whole units become Spark records
 * holding path, bow and lifetime. Emit gives each record a sprite from a shared pool, and Update
 * then moves, scales and fades it. All streams share one cap on live sparks and one cell size, the
 * one from the latest request.
 */
#include "game/board/threat_charge.h"

#include <algorithm>
#include <cmath>

#include "engine/math/animation_math.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/transform.h"
#include "engine/runtime/world.h"

namespace Ombrel::Game {

using Engine::Vector3;

namespace {}

float ThreatCharge::Delta() const {
    return static_cast<float>(GetWorld().GetTime().DeltaTime());
}

int ThreatCharge::Owe(int key, float rate) {
    auto found = _owed.find(key);
    // At 7 sparks per second and a frame of 0.05 s the key gains 0.35, so the third frame reaches
    // 1.05, makes one spark and keeps 0.05.
    float owed = (found == _owed.end() ? 0.0f : found->second) + rate * Delta();
    int make = 0;
    for (; owed >= 1; owed -= 1) {
        if (Live() + make < MaxLive) ++make;
    }
    _owed[key] = owed;
    return make;
}

void ThreatCharge::Charge(int key, Vector3 stone, float ringRadius, float cell, float progress,
                          Engine::Colour colour) {
    if (!Sprite) return;
    _cell = std::max(cell, 0.0001f);
    // The rate climbs with the square of progress: with the defaults a half-run clock gets 2 +
    // 0.25 × 7 = 3.75 sparks per second.
    const int make = Owe(key, RateAtStart + std::min(progress * progress, 1.0f) * (RateAtEnd - RateAtStart));
    if (make == 0) return;
    Engine::Random& random = GetWorld().GetRandom();
    const Vector3 at = GetTransform().InverseTransformPoint(stone);
    for (int i = 0; i < make; ++i) {
        const float a = random.Range(0.0f, Engine::Tau);
        const float r = FromRadius * _cell * random.Range(0.3f, 1.0f);
        // Sine goes to x and cosine to y below, so the angle runs clockwise from the top: progress
        // 0.25 lands on the right.
        const float theta = Engine::Tau * (progress + random.Range(-0.04f, 0.01f));
        Spark spark{nullptr,
                    at + Vector3(std::cos(a), std::sin(a), 0) * r,
                    at + Vector3(std::sin(theta), std::cos(theta), 0) * ringRadius,
                    Vector3(-std::cos(theta), std::sin(theta), 0) * (Bow * _cell * random.Range(-1.0f, 1.0f)),
                    0,
                    Flight * random.Range(0.85f, 1.15f),
                    Size * random.Range(0.7f, 1.3f),
                    false};
        Emit(spark, colour);
    }
}

void ThreatCharge::Pull(int key, Vector3 centre, float cell, Engine::Colour colour) {
    if (!Sprite) return;
    _cell = std::max(cell, 0.0001f);
    const int make = Owe(key, PullRate);
    if (make == 0) return;
    Engine::Random& random = GetWorld().GetRandom();
    const Vector3 at = GetTransform().InverseTransformPoint(centre);
    for (int i = 0; i < make; ++i) {
        const float a = random.Range(0.0f, Engine::Tau);
        const float r = PullRadius * _cell * random.Range(0.8f, 1.15f);
        // The bow is perpendicular to the path and has the same sign for each spark, so the stream
        // swirls one way.
        Spark spark{nullptr,
                    at + Vector3(std::cos(a), std::sin(a), 0) * r,
                    at,
                    Vector3(-std::sin(a), std::cos(a), 0) * (2 * Bow * _cell),
                    0,
                    PullFlight * random.Range(0.8f, 1.2f),
                    Size * random.Range(0.8f, 1.4f),
                    true};
        Emit(spark, colour);
    }
}

void ThreatCharge::Emit(const Spark& made, Engine::Colour colour) {
    if (!_pool)
        _pool = std::make_unique<SpritePool>(Owner().CreateChild("Threat Charge"), "Spark", SortingOrder);
    Spark spark = made;
    spark.Renderer = &_pool->Take(Sprite);
    spark.Renderer->SetColour(colour);
    spark.Renderer->GetTransform().SetLocalPosition(spark.From);
    // Zero size hides the spark until Update first places it.
    spark.Renderer->GetTransform().SetLocalScale({0, 0});
    _sparks.push_back(spark);
    ++_born;
}

void ThreatCharge::Update() {
    const float dt = Delta();
    AgeRecords(_sparks, dt, [&](Spark& spark, float t) {
        const float e = Engine::Clamp01(spark.Pulled ? t * t * t : t * t);
        // w is 0 at both ends and 1 halfway, so the bow leaves the start and landing points where
        // they are.
        const float w = std::sin(Engine::Pi * t);
        spark.Renderer->GetTransform().SetLocalPosition(Engine::Lerp(spark.From, spark.To, e) +
                                                        spark.Side * w);
        const float scale = spark.Pulled ? spark.Size * _cell * (0.7f + 0.3f * w) * (1 - e)
                                         : spark.Size * _cell * (0.6f + 0.4f * w);
        spark.Renderer->GetTransform().SetLocalScale({scale, scale});
        Engine::Colour colour = spark.Renderer->Colour();
        colour.a = (spark.Pulled ? 1 - e * e : 1 - e) * std::min(4 * t, 1.0f);
        spark.Renderer->SetColour(colour);
    });
}

}  // namespace Ombrel::Game
