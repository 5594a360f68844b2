#pragma once
#include <gtest/gtest.h>

#include "engine/runtime/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"

// A headless runtime with an empty scene on a 1280 x 720 screen, and helpers that place widgets by their
// lower-left corner in canvas units.
class UiFixture : public ::testing::Test
{
  protected:
    UiFixture()
    {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        harness.NewScene("Test");
    }

    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0)
    {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }

    // An object with a rect transform at (x, y, w, h) from its parent's lower-left corner and, unless told
    // otherwise, an image that takes pointers.
    engine::GameObject* MakeBox(const std::string& name, engine::GameObject* parent, engine::Rect r,
                                bool withImage = true)
    {
        engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = engine::Vector2::zero();
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        if (withImage)
            go->AddComponent<engine::Image>();
        return go;
    }

    engine::testing::Harness harness;
    engine::UiDriver driver{harness.runtime()};
};
