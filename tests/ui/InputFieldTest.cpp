/*
 * Covers the text field's life: limiting and deleting text, gaining focus by a click, and ending
 * the edit by a press elsewhere or by Return. Text is set through the field's own methods or
 * changed by keys injected into the input module, and onEndEdit delivers the final text to a
 * listener.
 */
#include "engine/ui/InputField.h"
#include "UiFixture.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Text.h"

using engine::GameObject;

namespace
{
class InputFieldTest : public UiFixture
{
};

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes)
{
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* box = MakeBox("Name", canvas, {100, 100, 300, 40});
    auto* shown = MakeBox("Text", box, {0, 0, 300, 40}, false)->AddComponent<engine::Text>();
    auto* field = box->AddComponent<engine::InputField>();
    field->characterLimit = 5;
    field->AppendText("Colheita");
    EXPECT_EQ(field->text(), "Colhe");
    field->SetText("Ação é bom");
    EXPECT_EQ(field->text(), "Ação "); // five characters, eight bytes
    field->Backspace();
    field->Backspace();
    EXPECT_EQ(field->text(), "Açã");
    // The child text follows the field, though the test never links the two.
    EXPECT_EQ(shown->text, "Açã");
    // Three characters are left, so "o" makes four, the line break is dropped, "!" makes five and
    // "?" no longer fits.
    field->AppendText("o\n!?"); // one line only, and the limit again
    EXPECT_EQ(field->text(), "Açã"
                             "o!");
}

TEST_F(InputFieldTest, ClickFocusesAndAPressElsewhereEndsTheEditWithTheText)
{
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* box = MakeBox("Name", canvas, {100, 100, 300, 40});
    auto* field = box->AddComponent<engine::InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const engine::Variant& v) { ended.push_back(v.AsString()); });
    ASSERT_TRUE(driver.Click(box));
    EXPECT_TRUE(field->isFocused());
    field->AppendText("Minha fazenda");
    // Nothing lies at this point: pressing empty screen is enough to end the edit.
    driver.ClickAt({900, 600});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Minha fazenda"});
    driver.ClickAt({900, 600}); // not focused: no second call
    EXPECT_EQ(ended.size(), 1u);
}
} // namespace

namespace
{
TEST_F(InputFieldTest, ReturnEndsTheEditAndBackspaceDeletes)
{
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* box = MakeBox("Name", canvas, {100, 100, 300, 40});
    auto* field = box->AddComponent<engine::InputField>();
    field->SetText("Sítio");
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const engine::Variant& v) { ended.push_back(v.AsString()); });
    // The keys below go to the input module, not to the field, so the field needs the focus first.
    ASSERT_TRUE(driver.Click(box));
    auto* input = harness.runtime().GetModule<engine::InputModule>();
    ASSERT_NE(input, nullptr);
    input->InjectKey(engine::KeyCode::Backspace, true);
    // Backspace gets a frame of its own, so the deletion is done before Return ends the edit and
    // the listener receives the shortened text.
    harness.Step();
    input->InjectKey(engine::KeyCode::Backspace, false);
    input->InjectKey(engine::KeyCode::Return, true);
    harness.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Síti"});
}
} // namespace
