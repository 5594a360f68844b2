#pragma once
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine
{
/// A one-line text entry: a click gives it the keyboard; Return, or a press elsewhere, ends the edit and
/// calls onEndEdit with the text.
class InputField : public Selectable
{
    ENGINE_COMPONENT(InputField, engine::Selectable)
  public:
    int characterLimit = 0;    ///< in characters (not bytes); 0: no limit
    Ref<Text> textComponent;   ///< shows the text; defaults to the first text inside
    Ref<Graphic> placeholder;  ///< shown while the text is empty
    PersistentEvent onEndEdit; ///< with the text (string)

    static void Reflect(TypeInfo<InputField>& type);

    const std::string& text() const { return text_; }
    /// Replaces the text (cut to the limit at a character boundary).
    void SetText(std::string_view text);
    /// Types at the end, as far as the limit allows.
    void AppendText(std::string_view typed);
    /// Removes the last character.
    void Backspace();
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    /// Ends the edit: drops the keyboard and calls onEndEdit.
    void DeactivateInputField();

    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
    void OnPointerClick(const PointerEventData& e) override;
    void OnDeselect() override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Refresh();
    std::string text_;
    bool focused_ = false;
};

/// Number of UTF-8 characters; a stray byte counts as one.
std::size_t Utf8Length(std::string_view s);
/// The first n characters, never cutting one in half.
std::string_view Utf8Prefix(std::string_view s, std::size_t n);
} // namespace engine
