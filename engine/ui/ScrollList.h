#pragma once
#include <vector>

#include "engine/content/RefCodec.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
/// Builds the rows of a list from a template row: each row is a copy of the template (kept hidden) placed
/// under the content one below the other, and the content grows to hold them.
class ScrollList : public Behaviour
{
    ENGINE_COMPONENT(ScrollList, engine::Behaviour)
  public:
    Ref<GameObject> rowTemplate;
    Ref<RectTransform> content; ///< defaults to the template's parent
    float spacing = 0.0f;

    static void Reflect(TypeInfo<ScrollList>& type);

    /// Adds one row at the end; null (and a log line) without a template.
    GameObject* AddRow();
    /// Replaces the rows by count new ones.
    std::vector<GameObject*> Build(int count);
    /// Removes every row (they go at the end of the frame; new rows start from the top at once).
    void Clear();
    std::vector<GameObject*> rows() const;
    int rowCount() const { return static_cast<int>(rows_.size()); }

  protected:
    void Awake() override;

  private:
    void Prepare();
    std::vector<Ref<GameObject>> rows_;
};
} // namespace engine
