/*
 * Turns scene-file JSON into live objects, and live objects back into the same JSON form.
 * LoadSceneFile gathers the entries of a file and its includes, BuildObject takes a single tree,
 * and both drive a Builder inside Scene::OpenBatch and CloseBatch. The Builder first creates
 * objects and components and queues their field blocks, then reads the queued fields once
 * everything a reference could name exists. SerializeObject numbers a tree in the order the
 * Builder creates it, so "~n" references it writes land on the matching object of a copy. Bad
 * entries are logged and skipped; exceptions stop the build but still close the batch.
 */
#include "engine/content/SceneLoader.h"

#include <fstream>
#include <unordered_map>

#include "engine/content/Resources.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine
{
namespace
{
// Limits templates nested in templates, which also ends a template that contains itself: depths 0
// to 15 expand and depth 16 is refused. Plain children do not count towards it.
constexpr int kMaxTemplateDepth = 16;

/// Builds object trees from scene-file JSON in two passes: objects and components first, fields second,
/// so references may point anywhere in the file.
class Builder
{
  public:
    // shared may be null, as it is for scene files; it is only handed on to the field readers
    // through ReadContext.
    Builder(Scene& scene, std::string file, const std::vector<std::shared_ptr<Asset>>* shared)
        : scene_(scene), file_(std::move(file)), shared_(shared)
    {
    }

    // Creates one entry and, by recursion, its children. A null root means this object starts a
    // new tree and becomes the root that relative references below it resolve against. Returns
    // null when the entry is refused, in which case its components and children are not looked at
    // either.
    GameObject* Build(const Json& obj, Transform* parent, GameObject* root, int depth)
    {
        if (!obj.is_object())
        {
            Warn("an object entry must be a JSON object");
            return nullptr;
        }
        GameObject* g = nullptr;
        if (obj.contains("template"))
        {
            if (depth >= kMaxTemplateDepth || !obj["template"].is_string())
            {
                Warn("bad or too deeply nested template " + obj["template"].dump());
                return nullptr;
            }
            std::string path = obj["template"].get<std::string>();
            auto tpl = Resources::Load<Template>(path);
            if (!tpl)
            {
                Warn("template '" + path + "' not found");
                return nullptr;
            }
            // References inside the template are relative to its own root.
            std::string savedFile = file_;
            // Warnings and queued fields take their file name from file_, so it names the template
            // while its tree is built and is put back afterwards.
            file_ = "templates:" + path;
            // The null root makes the template's top object its own root. Its fields are queued
            // during this call, ahead of anything the entry using the template adds below.
            g = Build(tpl->tree, parent, nullptr, depth + 1);
            file_ = savedFile;
            if (!g)
                return nullptr;
        }
        else
        {
            const bool named = obj.contains("name") && obj["name"].is_string();
            g = scene_.CreateGameObject(named ? obj["name"].get<std::string>() : std::string("GameObject"), parent);
        }
        if (!root)
            root = g;
        // "~n" references index this list, so an object has to be added before its children to
        // keep the depth-first order SerializeObject numbers by.
        created_.push_back(g);
        // For a template this is a second pass over the same object: keys written beside
        // "template" replace the template's values, and keys left out keep them.
        ApplyObjectKeys(*g, obj);
        if (obj.contains("components"))
        {
            if (!obj["components"].is_array())
                Warn("object '" + g->name() + "': components must be a list");
            else
                for (const Json& c : obj["components"])
                    AddComponent(*g, c, root);
        }
        // Overrides change components that already exist, typically those a template brought in.
        // They are queued after the template's own fields, so when a template sets a field to 5
        // and the override sets it to 8, the 8 is read last and stays. Only the "fields" block of
        // an override is used.
        if (obj.contains("overrides") && obj["overrides"].is_array())
            for (const Json& o : obj["overrides"])
            {
                if (!o.is_object() || !o.contains("type") || !o["type"].is_string())
                {
                    Warn("object '" + g->name() + "': an override needs a \"type\"");
                    continue;
                }
                const std::string type = o["type"].get<std::string>();
                Component* c = g->GetComponentByTypeName(type);
                if (!c)
                {
                    Warn("object '" + g->name() + "': no " + type + " to override");
                    continue;
                }
                QueueFields(c, o, root);
            }
        if (obj.contains("children"))
        {
            if (!obj["children"].is_array())
                Warn("object '" + g->name() + "': children must be a list");
            else
                for (const Json& child : obj["children"])
                    Build(child, g->transform(), root, depth);
        }
        return g;
    }

    // Second pass, to be run once after the last Build. Blocks are read in the order they were
    // queued, which is what lets overrides win over template values.
    void ReadAllFields()
    {
        for (Pending& p : pending_)
        {
            // The component is held through a Ref and checked again here, since it may no longer
            // exist by the time its fields are read.
            Component* c = p.component.get();
            if (!c)
                continue;
            ReadContext ctx;
            ctx.file = p.file;
            // Starts the location shown in messages with the object and component, for example
            // "Cow#Animal".
            ctx.path.push_back(c->name() + "#" + c->GetType().name);
            GameObject* root = p.root.get();
            ctx.sharedAssets = shared_;
            // The root is captured per block, so the same relative path can name different objects
            // in two copies of one template.
            ctx.findObject = [this, root](const std::string& path) { return Find(path, root); };
            ReadFields(c->GetType(), c, *p.fields, ctx);
        }
    }

  private:
    // One field block waiting for the second pass, with the context it was found in. The file name
    // is copied because file_ changes as templates are entered and left.
    struct Pending
    {
        Ref<Component> component;
        const Json* fields;
        Ref<GameObject> root;
        std::string file;
    };

    void Warn(const std::string& msg) { Log::Warning(file_ + ": " + msg); }

    // Resolves the object part of a reference. Empty or "." is the root itself, "~n" the n-th
    // object this Builder created, "@index:generation" a live object by id, and a leading '/' a
    // path from the scene. Other paths start at the root. Null means nothing matched.
    GameObject* Find(const std::string& path, GameObject* root)
    {
        if (path.empty() || path == ".")
            return root;
        if (path[0] == '~')
        {
            std::size_t n = static_cast<std::size_t>(std::strtoul(path.c_str() + 1, nullptr, 10));
            // With 4 objects created, "~3" is the last valid number and "~4" gives null.
            return n < created_.size() ? created_[n] : nullptr;
        }
        if (path[0] == '@')
        {
            std::uint32_t index = 0, gen = 0;
            // Both numbers must parse, and the cast gives null when the id belongs to something
            // other than a GameObject.
            if (std::sscanf(path.c_str(), "@%u:%u", &index, &gen) == 2)
                return dynamic_cast<GameObject*>(Object::Resolve({index, gen}));
            return nullptr;
        }
        // A root without a parent may fall back to a search of the whole scene. A root placed
        // under a parent skips this branch, so its relative paths are looked up among its own
        // descendants and never match an object elsewhere.
        if (path[0] == '/' || !root || !root->transform()->parent())
        {
            if (path[0] != '/' && root)
            {
                // Relative to a root object: its own children first, then the scene.
                if (Transform* t = root->transform()->Find(path))
                    return t->gameObject();
            }
            return scene_.FindByPath(path, true);
        }
        if (Transform* t = root->transform()->Find(path))
            return t->gameObject();
        return nullptr;
    }

    // Applies the keys that sit on the object itself. Each key is optional and an absent one
    // leaves the current value alone, which template instances depend on. Unknown keys only cause
    // a warning, so a misspelt key does not stop the object from being built.
    void ApplyObjectKeys(GameObject& g, const Json& obj)
    {
        static const char* const known[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                            "scale", "components", "children", "template", "overrides"};
        ReadContext ctx;
        ctx.file = file_;
        ctx.path.push_back(g.name());
        for (auto it = obj.begin(); it != obj.end(); ++it)
        {
            bool ok = false;
            for (const char* k : known)
                ok = ok || it.key() == k;
            if (!ok)
                Warn("object '" + g.name() + "': unknown key '" + it.key() + "'");
        }
        if (obj.contains("name"))
        {
            if (obj["name"].is_string())
                g.SetName(obj["name"].get<std::string>());
            else
                Warn("object '" + g.name() + "': the name must be text, got " + obj["name"].dump());
        }
        if (obj.contains("tag"))
            Codec<std::string>::Read(obj["tag"], g.tag, ctx);
        if (obj.contains("layer"))
        {
            const Json& l = obj["layer"];
            if (l.is_string())
            {
                int n = Layers::NameToLayer(l.get<std::string>());
                // A negative number means no layer has that name; the object then keeps the layer
                // it had.
                if (n < 0)
                    Warn("object '" + g.name() + "': unknown layer " + l.dump());
                else
                    g.layer = n;
            }
            else if (l.is_number_integer() && l.get<long long>() >= 0 && l.get<long long>() < 32)
                g.layer = static_cast<int>(l.get<long long>());
            else
                Warn("object '" + g.name() + "': bad layer " + l.dump());
        }
        Transform* t = g.transform();
        if (obj.contains("position"))
        {
            // Starts from the current value, so whatever the codec leaves unwritten stays as it
            // was. Rotation and scale work the same way.
            Vector3 p = t->localPosition();
            ctx.path.push_back("position");
            Codec<Vector3>::Read(obj["position"], p, ctx);
            ctx.path.pop_back();
            t->SetLocalPosition(p);
        }
        if (obj.contains("rotation"))
        {
            Quaternion q = t->localRotation();
            ctx.path.push_back("rotation");
            Codec<Quaternion>::Read(obj["rotation"], q, ctx);
            ctx.path.pop_back();
            t->SetLocalRotation(q);
        }
        if (obj.contains("scale"))
        {
            Vector3 s = t->localScale();
            ctx.path.push_back("scale");
            Codec<Vector3>::Read(obj["scale"], s, ctx);
            ctx.path.pop_back();
            t->SetLocalScale(s);
        }
        if (obj.contains("active"))
        {
            bool a = true;
            Codec<bool>::Read(obj["active"], a, ctx);
            g.SetActive(a);
        }
    }

    // Adds one component and queues its fields; nothing from "fields" is read yet. An entry with
    // an unusable type is logged and skipped while the rest of the object goes on.
    void AddComponent(GameObject& g, const Json& c, GameObject* root)
    {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        {
            Warn("object '" + g.name() + "': a component needs a \"type\"");
            return;
        }
        std::string type = c["type"].get<std::string>();
        // The object already has its Transform, set through the position, rotation and scale keys,
        // so such an entry is passed over without a warning.
        if (type == "Transform")
            return;
        const TypeDesc* desc = TypeRegistry::Find(type);
        // A type can be registered and still have no createObject, and then it cannot be added
        // from a file.
        if (!desc || !desc->createObject)
        {
            Warn("object '" + g.name() + "': unknown component type '" + type + "'");
            return;
        }
        Component* comp = g.AddComponent(type);
        if (!comp)
            return;
        if (c.contains("enabled") && c["enabled"].is_boolean())
            comp->SetEnabled(c["enabled"].get<bool>());
        QueueFields(comp, c, root);
    }

    void QueueFields(Component* comp, const Json& c, GameObject* root)
    {
        if (c.contains("fields"))
            pending_.push_back({Ref<Component>(comp), &c["fields"], Ref<GameObject>(root), file_});
    }

    Scene& scene_;
    std::string file_;
    const std::vector<std::shared_ptr<Asset>>* shared_;
    // In creation order; the position in this list is the n of a "~n" reference.
    std::vector<GameObject*> created_;
    std::vector<Pending> pending_;
};

// Flattens a document and its includes into one list: the file's own objects first, then each
// include in the order listed, depth first. A document is either a bare array or an object with
// "objects"; one that has only "includes" is accepted silently. The pointers in out lead into the
// documents, so doc and everything in keep must outlive them.
void CollectObjects(const Json& doc, std::vector<const Json*>& out, const std::string& file,
                    std::vector<std::shared_ptr<Json>>& keep, int depth)
{
    const Json* list = nullptr;
    if (doc.is_array())
        list = &doc;
    else if (doc.is_object() && doc.contains("objects"))
        list = &doc["objects"];
    if (list && list->is_array())
        for (const Json& o : *list)
            out.push_back(&o);
    else if (!doc.is_object() || doc.contains("objects"))
        Log::Warning(file + ": \"objects\" must be a list");
    if (doc.is_object() && doc.contains("includes") && doc["includes"].is_array())
        for (const Json& inc : doc["includes"])
        {
            // Includes are followed from depths 0 to 8 and refused at 9. This also ends a cycle,
            // though files are not deduplicated: a file including itself adds its objects 10 times
            // before it stops.
            if (!inc.is_string() || depth > 8)
            {
                Log::Warning(file + ": bad include " + inc.dump());
                continue;
            }
            // The path is used as written, so it counts from the content folder and not from the
            // including file.
            auto j = Resources::ReadJson(inc.get<std::string>());
            if (!j)
            {
                Log::Warning(file + ": include '" + inc.get<std::string>() + "' not found or not JSON");
                continue;
            }
            keep.push_back(j);
            CollectObjects(*j, out, inc.get<std::string>(), keep, depth + 1);
        }
}
} // namespace

// Returns false only when the main file cannot be read. Skipped entries, failed includes and even
// a caught exception still return true.
bool LoadSceneFile(Scene& scene, const std::string& file)
{
    auto doc = Resources::ReadJson(file);
    if (!doc)
    {
        Log::Error("Scene file '" + file + "' is missing or is not JSON; the scene is empty");
        return false;
    }
    std::vector<const Json*> objects;
    // Owns the included documents until both passes are over, because objects and the queued
    // fields point into them.
    std::vector<std::shared_ptr<Json>> keep;
    CollectObjects(*doc, objects, file, keep, 0);
    scene.OpenBatch();
    try
    {
        Builder b(scene, file, nullptr);
        for (const Json* o : objects)
            b.Build(*o, nullptr, nullptr, 0);
        // Has to come after the loop over all objects, so a field may refer to an object listed
        // later, and before CloseBatch, so components wake with their fields set. If Build throws,
        // this is skipped and queued fields stay unread.
        b.ReadAllFields();
    }
    catch (const std::exception& e)
    {
        // A value of a kind no check above foresaw: what was built stays, the rest of the file is skipped.
        Log::Error("Scene file '" + file + "' has a bad value (" + e.what() + "); the rest of it is skipped");
    }
    // Placed after the catch so the batch is closed whether or not the build failed.
    scene.CloseBatch();
    Log::Info("Scene '" + scene.name() + "' loaded: " + std::to_string(scene.objects().size()) + " objects");
    return true;
}

GameObject* BuildObject(Scene& scene, const Json& tree, Transform* parent, const std::string& file,
                        const std::vector<std::shared_ptr<Asset>>* sharedAssets)
{
    scene.OpenBatch();
    GameObject* g = nullptr;
    try
    {
        Builder b(scene, file, sharedAssets);
        // g is set only when Build returns. An exception in the first pass therefore yields null,
        // while one in ReadAllFields yields the object with part of its fields unread.
        g = b.Build(tree, parent, nullptr, 0);
        b.ReadAllFields();
    }
    catch (const std::exception& e)
    {
        Log::Error(file + ": bad value (" + e.what() + "); the object is left as far as it was built");
    }
    scene.CloseBatch();
    return g;
}

// Works in two steps: number every object of the tree, then write it, since a field may refer to
// an object that is written later.
Json SerializeObject(const GameObject& root, std::vector<std::shared_ptr<Asset>>* sharedAssets)
{
    std::vector<GameObject*> order;
    // Same depth-first order the builder creates in, so "~n" names the n-th copy.
    std::function<void(GameObject*)> collect = [&](GameObject* g)
    {
        order.push_back(g);
        for (Transform* c : g->transform()->children())
            if (!c->gameObject()->destroyPending())
                collect(c->gameObject());
    };
    // A root with children A and C, where A has a child B, is numbered root 0, A 1, B 2, C 3.
    // Objects about to be destroyed get no number, and write must skip the same ones or the
    // numbers would shift.
    collect(const_cast<GameObject*>(&root));
    std::unordered_map<const Object*, std::string> names;
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        names[order[i]] = "~" + std::to_string(i);
        for (auto& c : order[i]->components())
            names[c.get()] = "~" + std::to_string(i) + "#" + c->GetType().name;
    }
    WriteContext ctx;
    ctx.sharedAssets = sharedAssets;
    // Targets inside the tree get their "~n" name, which leads to the copy. Anything outside is
    // named by its live id, so the copy refers to the same object as the original; a component is
    // written as its owner's id plus its type, such as "@12:3#Light".
    ctx.objectPath = [&](const Object* o) -> std::string
    {
        auto it = names.find(o);
        if (it != names.end())
            return it->second;
        std::string id = "@" + std::to_string(o->id().index) + ":" + std::to_string(o->id().generation);
        if (auto* c = dynamic_cast<const Component*>(o))
            return "@" + std::to_string(c->gameObject()->id().index) + ":" +
                   std::to_string(c->gameObject()->id().generation) + "#" + c->GetType().name;
        return id;
    };
    // Emits the keys ApplyObjectKeys and AddComponent read. The result never contains "template"
    // or "overrides": objects that came from a template are written out in full.
    std::function<Json(GameObject*)> write = [&](GameObject* g)
    {
        Json j = Json::object();
        j["name"] = g->name();
        j["tag"] = g->tag;
        j["layer"] = g->layer;
        // The object's own flag, not the state inherited from its parents, so a copy under another
        // parent keeps its own setting.
        j["active"] = g->activeSelf();
        Transform* t = g->transform();
        Codec<Vector3>::Write(j["position"], t->localPosition(), ctx);
        Codec<Quaternion>::Write(j["rotation"], t->localRotation(), ctx);
        Codec<Vector3>::Write(j["scale"], t->localScale(), ctx);
        Json comps = Json::array();
        for (auto& c : g->components())
        {
            // The Transform is already covered by position, rotation and scale above.
            if (c.get() == t || c->destroyPending())
                continue;
            Json cj = Json::object();
            cj["type"] = c->GetType().name;
            cj["enabled"] = c->enabled();
            Json fields = Json::object();
            WriteFields(c->GetType(), c.get(), fields, ctx);
            cj["fields"] = std::move(fields);
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        Json children = Json::array();
        for (Transform* c : t->children())
            if (!c->gameObject()->destroyPending())
                children.push_back(write(c->gameObject()));
        j["children"] = std::move(children);
        return j;
    };
    return write(const_cast<GameObject*>(&root));
}
} // namespace engine
