#pragma once

#include <string>

#include "core/progression/career.h"
#include "core/progression/challenge.h"
#include "engine/runtime/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"

namespace Ombrel::Game::Testing {

// Makes the pieces a scene builder would hand a screen, under one canvas in a world of the test's own.
struct ScreenParts {
    Engine::World World;
    Engine::GameObject& Root = World.CreateObject("Canvas");
    Engine::Canvas& Canvas = Root.AddComponent<Engine::Canvas>();

    Engine::GameObject& Object(const std::string& name) { return Root.CreateChild(name); }
    Engine::Label& Text(const std::string& name, std::string text = "") {
        auto& label = Object(name).AddComponent<Engine::Label>();
        label.Text = std::move(text);
        return label;
    }
    Engine::Button& Button(const std::string& name) {
        Engine::GameObject& object = Object(name);
        object.AddComponent<Engine::UiImage>();
        return object.AddComponent<Engine::Button>();
    }
    Engine::CanvasGroup& Group(Engine::GameObject& on) { return on.AddComponent<Engine::CanvasGroup>(); }
    Engine::UiImage& Image(const std::string& name) { return Object(name).AddComponent<Engine::UiImage>(); }
    // A scroll view with content three times its height.
    Engine::ScrollView& Scroll(const std::string& name) {
        Engine::GameObject& view = Object(name);
        Engine::RectTransformOf(view).SetLayout({{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 400}});
        Engine::GameObject& content = view.CreateChild("Content");
        Engine::RectTransform& rect = Engine::RectTransformOf(content);
        rect.SetLayout({{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 1200}});
        auto& scroll = view.AddComponent<Engine::ScrollView>();
        scroll.Content = rect;
        return scroll;
    }
    // A tap that the button hears as the UI system would deliver it.
    static void Click(Engine::Button& button) { button.OnPointerClick({}); }
};

// A career that has completed the challenges with these ids.
inline Core::Career CareerWith(std::initializer_list<std::string_view> ids) {
    Core::Career career;
    Core::StatMap stats;
    for (std::string_view id : ids) {
        const Core::Challenge* challenge = Core::Challenges::Find(id);
        if (challenge) stats.Raise(challenge->Stat, challenge->Threshold);
    }
    career.Absorb(stats);
    return career;
}

// A career with every challenge completed: more points earned than the cap lets count.
inline Core::Career FullCareer() {
    Core::StatMap stats;
    for (const Core::Challenge& challenge : Core::Challenges::All()) stats.Raise(challenge.Stat, 100000);
    Core::Career career;
    career.Absorb(stats);
    return career;
}

}  // namespace Ombrel::Game::Testing
