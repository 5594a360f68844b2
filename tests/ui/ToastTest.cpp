#include "engine/ui/Toast.h"
#include "UiFixture.h"

using engine::Toast;

namespace
{
class ToastTest : public UiFixture
{
  protected:
    // Steps in 0.25 s frames and records what is on screen in each.
    std::vector<std::string> Frames(int count)
    {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
        {
            harness.Step(1, 0.25f);
            out.push_back(Toast::current());
        }
        return out;
    }
};

TEST_F(ToastTest, ShowsQueuedMessagesOneAtATimeForTheirDurations)
{
    harness.Step(1, 0.25f);
    Toast::Show("Jogo salvo com sucesso!"); // the default 2 s
    Toast::Show("<color=green>+ R$ 100</color>", 0.5f);
    Toast::Show("Terreno salvo com sucesso!", 1.0f);
    EXPECT_EQ(Toast::current(), "Jogo salvo com sucesso!"); // at once, in the frame it was shown
    EXPECT_EQ(Toast::pendingCount(), 2);

    std::vector<std::string> frames = Frames(16);
    std::vector<std::string> expected;
    expected.insert(expected.end(), 7, "Jogo salvo com sucesso!"); // 2 s from when it was shown
    expected.insert(expected.end(), 2, "<color=green>+ R$ 100</color>");
    expected.insert(expected.end(), 4, "Terreno salvo com sucesso!");
    expected.insert(expected.end(), 3, "");
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(Toast::pendingCount(), 0);
}

TEST_F(ToastTest, RepeatingTheShownMessageKeepsItUpInsteadOfQueueingCopies)
{
    // A refusal shown every frame (a full silo) must not fill the queue.
    for (int i = 0; i < 12; ++i)
    {
        Toast::Show("O silo está cheio, não é possível descarregar mais.");
        harness.Step(1, 0.25f);
    }
    EXPECT_EQ(Toast::pendingCount(), 0);
    EXPECT_EQ(Toast::current(), "O silo está cheio, não é possível descarregar mais.");
    std::vector<std::string> frames = Frames(8);
    EXPECT_EQ(frames[5], "O silo está cheio, não é possível descarregar mais."); // 2 s after the last showing
    EXPECT_EQ(frames[6], "");
}

TEST_F(ToastTest, BadDurationFallsBackToTheDefaultWithALogLine)
{
    Toast::Show("x", -1.0f);
    EXPECT_TRUE(harness.LogContains("not positive"));
    std::vector<std::string> frames = Frames(9);
    EXPECT_EQ(frames[6], "x");
    EXPECT_EQ(frames[7], "");
}
} // namespace
