/*
 * Holds one UTF-8 string, edits it at the end and mirrors it into the display text and the
 * placeholder. Typing goes through SetText, which applies the limit; both it and Backspace finish
 * in Refresh. Focus gates the key handling in Update and decides whether ending an edit calls
 * onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"

namespace engine
{
std::size_t Utf8Length(std::string_view s)
{
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so they are skipped: a two-byte "é" counts
    // once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string_view Utf8Prefix(std::string_view s, std::size_t n)
{
    std::size_t count = 0;
    // The count advances only on bytes that start a character. For "aé" and n = 1, the second
    // start is at i = 1, so "a" is returned.
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && count++ == n)
            return s.substr(0, i);
    return s;
}

void InputField::Reflect(TypeInfo<InputField>& type)
{
    type.Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onEndEdit", &InputField::onEndEdit);
}

void InputField::Awake()
{
    Selectable::Awake();
    if (!textComponent)
        for (Text* t : GetComponentsInChildren<Text>(true))
            if (t != placeholder.get())
            {
                textComponent = t;
                break;
            }
    SetText(text_);
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    // Focus is cleared directly, so this step does not call onEndEdit.
    focused_ = false;
}

void InputField::SetText(std::string_view text)
{
    text_ = characterLimit > 0 ? std::string(Utf8Prefix(text, static_cast<std::size_t>(characterLimit)))
                               : std::string(text);
    Refresh();
}

void InputField::AppendText(std::string_view typed)
{
    std::string joined = text_;
    for (char c : typed)
        if (c != '\n' && c != '\r') // one line only
            joined += c;
    SetText(joined);
}

void InputField::Backspace()
{
    if (text_.empty())
        return;
    std::size_t n = Utf8Length(text_);
    text_ = std::string(Utf8Prefix(text_, n - 1));
    Refresh();
}

void InputField::Refresh()
{
    if (Text* t = textComponent.get())
        t->text = text_;
    if (Graphic* p = placeholder.get())
        p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() { focused_ = IsInteractable(); }

void InputField::DeactivateInputField()
{
    if (!focused_)
        return;
    // Cleared before the call, so a handler that ends the edit again returns at the check above.
    focused_ = false;
    onEndEdit.Invoke(Variant(text_));
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::Update()
{
    if (!focused_)
        return;
    if (Input::GetKeyDown(KeyCode::Backspace))
        Backspace();
    if (Input::GetKeyDown(KeyCode::Return))
        DeactivateInputField();
}
} // namespace engine
