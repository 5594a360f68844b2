#pragma once
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine
{
/// A choice among texts: a click opens the list of options below it (above when there is no room), a click
/// on an option picks it, a click anywhere else closes the list.
class Dropdown : public Selectable
{
    ENGINE_COMPONENT(Dropdown, engine::Selectable)
  public:
    std::vector<std::string> options;
    Ref<Text> captionText;          ///< shows the chosen option; defaults to the first text inside
    PersistentEvent onValueChanged; ///< with the new index (int)

    static void Reflect(TypeInfo<Dropdown>& type);

    int value() const { return value_; }
    /// Clamps to the options; listeners run when the index changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    void RefreshShownValue();

    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide();
    /// Screen rectangle of the open list, and the option row under a point (-1 for none).
    Rect ListRect() const;
    Rect RowRect(int index) const;
    int RowAt(Vector2 screenPoint) const;

    /// The enabled dropdowns on active objects of any scene, in no set order.
    static const std::vector<Dropdown*>& Enabled();

    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
    void OnPointerClick(const PointerEventData& e) override;
    void OnDeselect() override { Hide(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    int Clamp(int index) const;
    int value_ = 0;
    bool expanded_ = false;
};
} // namespace engine
