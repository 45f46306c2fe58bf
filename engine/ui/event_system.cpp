/*
 * Turns mouse, touch and hand-fed input into calls on interface components, with one router per
 * world. A frame first brings the layout up to date, then raycasts each pointer against the
 * graphics in reverse drawing order and keeps the hit in that pointer's record. The record then
 * passes through the press, hover and drag steps, each of which walks up from the hit object to
 * find who handles the event. Pointer records, hover lists and the selection last between frames;
 * they hold objects through Ref, because handlers may destroy objects while events are being
 * delivered.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {

struct EventSystemSlot {
  std::unique_ptr<EventSystem> es;
};

// Tap has a pointer id of its own, so its press state and hover list stay apart from those of the
// mouse, which is -1.
constexpr int kTapPointer = -100;

// The components of `o` that implement H and may receive events now.
template <class H>
std::vector<H*> HandlersOn(Object* o) {
  std::vector<H*> out;
  if (!o || !o->alive() || !o->activeInHierarchy()) return out;
  for (auto& c : o->components())
    if (c->alive() && c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
  return out;
}

// Returns `o` itself or its nearest ancestor with a live, enabled H, and null when there is none
// or `o` is null.
template <class H>
Object* HandlerObject(Object* o) {
  for (; o; o = o->parent())
    if (!HandlersOn<H>(o).empty()) return o;
  return nullptr;
}

// Calls every handler of `o`, each guarded; a handler destroyed by an earlier one is skipped.
template <class H, class F>
bool Execute(World& w, Object* o, F&& call) {
  std::vector<H*> handlers = HandlersOn<H>(o);
  for (H* h : handlers) {
    auto* e = dynamic_cast<Entity*>(h);
    if (!e || !e->alive()) continue;
    w.Guard("pointer event", e, [&] { call(*h); });
  }
  // Tells whether handlers were found at the start, even if some were then skipped.
  return !handlers.empty();
}

// Delivers to the nearest handling object only; ancestors above it do not get the event. The
// object is returned so that a press can remember who took it.
template <class H, class F>
Object* ExecuteHierarchy(World& w, Object* o, F&& call) {
  Object* target = HandlerObject<H>(o);
  if (target) Execute<H>(w, target, call);
  return target;
}

bool IsSelfOrBelow(const Object& o, const Object& root) {
  for (const Object* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// No value means unclipped, so an empty overlap has to come back as a rectangle of zero size. For
// x ranges 0 to 10 and 20 to 30, lo is 20 and hi is 10, and the width of -10 is raised to 0.
std::optional<UiRect> Intersect(const std::optional<UiRect>& a, const UiRect& b) {
  if (!a) return b;
  glm::vec2 lo = glm::max(a->min(), b.min()), hi = glm::min(a->max(), b.max());
  glm::vec2 size = glm::max(hi - lo, glm::vec2(0.0f));
  return UiRect{lo.x, lo.y, size.x, size.y};
}

struct GroupState {
  float alpha = 1.0f;
  bool blocks = true;
  std::optional<UiRect> clip;
};

// Opacity multiplies down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
// restarts opacity and blocking before adding its own, but leaves the clip alone, so masks above
// it still cut.
void ApplyGroups(const Object& o, GroupState& s) {
  for (auto& c : o.components())
    if (auto* g = Cast<CanvasGroup>(c.get()); g && g->alive() && g->isActiveAndEnabled()) {
      if (g->ignoreParentGroups) {
        s.alpha = 1.0f;
        s.blocks = true;
      }
      s.alpha *= g->alpha;
      s.blocks = s.blocks && g->blocksRaycasts;
    }
}

// Walks parents before children and siblings in order, which gives back to front. `state` is
// passed by value, so what one branch adds never reaches its siblings.
void CollectTree(Object& o, GroupState state, std::vector<UiItem>& out, bool isCanvasRoot) {
  if (!isCanvasRoot) {
    if (!o.alive() || !o.activeSelf()) return;
    // A canvas that sorts by itself is drawn as its own canvas.
    if (Canvas* c = o.GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->overrideSorting) return;
  }
  ApplyGroups(o, state);
  for (auto& c : o.components())
    if (auto* g = Cast<Graphic>(c.get()); g && g->alive() && g->isActiveAndEnabled())
      out.push_back(UiItem{g, state.alpha, state.blocks, state.clip});
  // The mask clips only what is below it; graphics on the mask's own object were already added
  // with the outer clip.
  GroupState childState = state;
  if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled())
    if (auto* rt = o.GetComponent<RectTransform>()) childState.clip = Intersect(state.clip, rt->worldRect());
  for (auto& child : o.children()) CollectTree(*child, childState, out, false);
}

}  // namespace

// Hooks the router into the world's frame. Input is polled before routing so that Process sees
// this frame's buttons, and the layout runs again at render to take in changes made since.
class EventSystem::FrameStep final : public System {
 public:
  explicit FrameStep(EventSystem& es) : es_(es) {}
  void PollInput() override {
    Input::Get().Poll();
    es_.Process();
  }
  void Render() override { es_.UpdateLayout(); }

 private:
  EventSystem& es_;
};

EventSystem::EventSystem(World& world) : world_(world), step_(std::make_unique<FrameStep>(*this)) {
  Input::Get();  // its poll comes first in the frame
  world_.AddSystem(step_.get());
}

// The world was given a plain pointer to the step, so it has to be taken out before step_ is
// freed.
EventSystem::~EventSystem() { world_.RemoveSystem(step_.get()); }

EventSystem& EventSystem::Get() { return For(World::current()); }

EventSystem& EventSystem::For(World& w) {
  auto& slot = w.Static<EventSystemSlot>();
  if (!slot.es) slot.es = std::make_unique<EventSystem>(w);
  return *slot.es;
}

// Adding a canvas twice has no effect. Entries whose canvas is gone are dropped here and in
// RemoveCanvas, and the loops elsewhere skip them.
void EventSystem::AddCanvas(Canvas* canvas) {
  for (auto& c : canvases_)
    if (c.get() == canvas) return;
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  canvases_.emplace_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

// Canvases and their graphics.

std::vector<UiCanvasItems> EventSystem::CollectCanvases() {
  // A nested canvas that does not override sorting is left out, since CollectTree gathers its
  // graphics with those of the canvas above it.
  std::vector<Canvas*> list;
  for (auto& ref : canvases_)
    if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && (c->overrideSorting || c->isRootCanvas()))
      list.push_back(c);
  // Ascending order puts the front canvas last, which RaycastAll relies on. Canvases created 1, 2,
  // 3 with orders 0, 5, 0 come out as 1, 3, 2.
  std::stable_sort(list.begin(), list.end(), [](Canvas* a, Canvas* b) {
    int oa = a->EffectiveSortingOrder(), ob = b->EffectiveSortingOrder();
    return oa != ob ? oa < ob : a->sequence() < b->sequence();
  });
  std::vector<UiCanvasItems> out;
  out.reserve(list.size());
  for (Canvas* c : list) {
    UiCanvasItems ci;
    ci.canvas = c;
    ci.sortingOrder = c->EffectiveSortingOrder();
    GroupState state;
    // Groups above a nested canvas still count.
    if (Object* p = c->object().parent()) {
      state.alpha = CanvasGroup::GroupAlpha(*p);
      state.blocks = CanvasGroup::GroupsBlockRaycasts(*p);
      // Every enabled mask above narrows the clip; the walk may go from the inside out because the
      // order of intersections does not change the result.
      for (Object* q = p; q; q = q->parent())
        if (auto* mask = q->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled())
          if (auto* rt = q->GetComponent<RectTransform>())
            state.clip = Intersect(state.clip, rt->worldRect());
    }
    // Passing true skips the test that would otherwise turn away a canvas with its own sorting,
    // which is the very canvas being collected here.
    CollectTree(c->object(), state, ci.items, true);
    out.push_back(std::move(ci));
  }
  return out;
}

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 screen) {
  std::vector<Graphic*> hits;
  auto canvases = CollectCanvases();
  // Canvases and items both run backwards, from the last drawn to the first, so the first hit is
  // the topmost one.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
    for (auto it = c->items.rbegin(); it != c->items.rend(); ++it) {
      Graphic* g = it->graphic;
      if (!g->raycastTarget || !it->blocksRaycasts) continue;
      if (it->clip && !it->clip->Contains(screen)) continue;
      if (g->Raycast(screen)) hits.push_back(g);
    }
  return hits;
}

Graphic* EventSystem::RaycastTop(glm::vec2 screen) {
  auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

// Answers from the last raycast stored for the pointer and does not cast again. An id without a
// record, such as a finger already lifted, gives false.
bool EventSystem::IsPointerOverUi(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.hit.get() != nullptr;
}

// The new selection is stored before either callback, so a handler that reads it sees the new
// object, and one that selects the same object again returns at once instead of recursing.
void EventSystem::SetSelected(Object* object) {
  if (selected_.get() == object) return;
  Object* old = selected_.get();
  selected_ = Ref<Object>(object);
  if (old) Execute<Selectable>(world_, old, [](Selectable& s) { s.OnDeselect(); });
  if (object) Execute<Selectable>(world_, object, [](Selectable& s) { s.OnSelect(); });
}

void EventSystem::UpdateLayout(bool force) {
  const uint64_t version = world_.hierarchyVersion();
  const bool treeChanged = version != laidOutHierarchy_;
  // Stored before the passes run, so a hierarchy change made during layout still differs at the
  // next call. The version covers the whole world: a change anywhere lays out all active root
  // canvases.
  laidOutHierarchy_ = version;
  const Screen& s = Screen::Get();
  const glm::vec2 screen(float(s.width()), float(s.height()));
  for (auto& ref : canvases_)
    if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) {
      const float scale = c->scaleFactor();
      if (!force && !treeChanged && !c->layoutDirty_ && c->laidOutScreen_ == screen &&
          c->laidOutScale_ == scale)
        continue;
      // Cleared first: what this pass changes marks the canvas again for the pass that checks it.
      c->layoutDirty_ = false;
      c->laidOutScreen_ = screen;
      c->laidOutScale_ = scale;
      if (RectTransform* rt = c->GetComponent<RectTransform>()) {
        ++c->layoutPasses_;
        LayoutTree(*rt);
      }
    }
}

// Routing.

PointerEventData& EventSystem::Pointer(int id) {
  auto [it, made] = pointers_.try_emplace(id);
  if (made) it->second.pointerId = id;
  return it->second;
}

void EventSystem::Raycast(PointerEventData& data) {
  Graphic* g = RaycastTop(data.position);
  data.hit = g ? Ref<Object>(&g->object()) : Ref<Object>();
}

// Hover covers the hit object and all its ancestors. Moving from button A to button B in one panel
// sends exit to A and enter to B, while the panel, being in both chains, gets neither.
void EventSystem::HandleEnterExit(PointerEventData& data, Object* newEnter) {
  auto& entered = hoveredByPointer_[data.pointerId];
  std::vector<Object*> chain;
  for (Object* o = newEnter; o; o = o->parent()) chain.push_back(o);
  auto inChain = [&](Object* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };
  // Leave what the pointer is no longer over (innermost first), then enter what it newly is.
  std::vector<Ref<Object>> keep;
  for (auto& ref : entered) {
    Object* o = ref.get();
    if (!o) continue;
    if (inChain(o)) {
      keep.push_back(ref);
      continue;
    }
    Execute<IPointerExitHandler>(world_, o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  }
  auto isEntered = [&](Object* o) {
    return std::any_of(keep.begin(), keep.end(), [&](const Ref<Object>& r) { return r.get() == o; });
  };
  for (Object* o : chain)
    if (!isEntered(o))
      Execute<IPointerEnterHandler>(world_, o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  // Innermost first: the new chain's order.
  std::vector<Ref<Object>> next;
  for (Object* o : chain) next.emplace_back(o);
  // An enter or exit handler may have destroyed objects of the chain, so dead entries are dropped
  // before the list is kept.
  std::erase_if(next, [](const Ref<Object>& r) { return !r; });
  entered = std::move(next);
  data.pointerEnter = Ref<Object>(newEnter);
  // This frees the list that `entered` refers to, so it has to stay the last step.
  if (!newEnter) hoveredByPointer_.erase(data.pointerId);
}

// Handles the press, the release, or both in one call when a button goes down and up within a
// frame. With neither flag it changes nothing.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch) {
  Object* current = data.hit.get();
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = glm::vec2(0.0f);
    data.dragging = false;
    data.useDragThreshold = true;
    data.used = false;
    data.pressPosition = data.position;
    // A press on anything but the selected control drops the selection.
    Object* selectable = HandlerObject<Selectable>(current);
    // Only clears the selection. A press on a child of the selected control resolves to that same
    // control and keeps it selected.
    if (selectable != selected_.get()) SetSelected(nullptr);
    // A touch does not hover before it lands, so enter is sent here, ahead of the down event.
    if (touch) HandleEnterExit(data, current);
    Object* press = ExecuteHierarchy<IPointerDownHandler>(
        world_, current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // With no down handler in the chain, the nearest click handler takes the press; otherwise an
    // object that handles only clicks could never be clicked.
    if (!press) press = HandlerObject<IPointerClickHandler>(current);
    float now = float(world_.time.unscaledTime);
    data.clickCount = (press && press == data.rawPointerPress.get() && now - data.clickTime < 0.3f)
                          ? data.clickCount + 1
                          : 1;
    // Set at the press, so the 0.3 second limit runs from press to press. Presses at 1.0, 1.2 and
    // 1.6 leave gaps of 0.2 and 0.4, and the last one starts again at 1.
    data.clickTime = now;
    data.pointerPress = Ref<Object>(press);
    data.rawPointerPress = Ref<Object>(current);
    data.pointerDrag = Ref<Object>(HandlerObject<IDragHandler>(current));
    if (Object* drag = data.pointerDrag.get())
      Execute<IInitializePotentialDragHandler>(
          world_, drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  }
  if (released) {
    Object* press = data.pointerPress.get();
    // Up goes to the object that took the press, wherever the pointer is now. With no such object,
    // Execute finds no handlers and does nothing.
    Execute<IPointerUpHandler>(world_, press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A click needs the release to resolve to the same object as the press, so sliding off a
    // button before letting go cancels it.
    Object* clickHandler = HandlerObject<IPointerClickHandler>(current);
    if (press && press == clickHandler && data.eligibleForClick)
      Execute<IPointerClickHandler>(world_, press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (Object* drag = data.pointerDrag.get(); drag && data.dragging)
      Execute<IEndDragHandler>(world_, drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // rawPointerPress is left as it is, because the next press compares against it for the click
    // count.
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.dragging = false;
    data.pointerDrag = nullptr;
    if (touch) HandleEnterExit(data, nullptr);
  }
}

void EventSystem::ProcessMove(PointerEventData& data) { HandleEnterExit(data, data.hit.get()); }

void EventSystem::ProcessDrag(PointerEventData& data) {
  Object* drag = data.pointerDrag.get();
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    glm::vec2 moved = data.position - data.pressPosition;
    float t = float(pixelDragThreshold);
    // Squared lengths avoid a root. With a threshold of 10, a move of (6, 8) gives 100 and starts
    // the drag, while (6, 7) gives 85 and does not.
    if (!data.useDragThreshold || glm::dot(moved, moved) >= t * t) {
      Execute<IBeginDragHandler>(world_, drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // A drag taken by another object than the press ends the press: no click comes of it.
  if (data.pointerPress.get() != drag) {
    Execute<IPointerUpHandler>(world_, data.pointerPress.get(),
                               [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // Read again, since the begin-drag and up handlers above may have cleared or destroyed the drag
  // object.
  if ((drag = data.pointerDrag.get()))
    Execute<IDragHandler>(world_, drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessMouse() {
  Input& in = Input::Get();
  if (!in.mousePresent) return;
  // Has to be asked before Pointer makes the record; a new mouse then starts with no movement
  // instead of a jump from (0, 0).
  bool made = !pointers_.count(-1);
  PointerEventData& d = Pointer(-1);
  glm::vec2 pos = in.mousePosition();
  d.delta = made ? glm::vec2(0.0f) : pos - d.position;
  d.position = pos;
  d.button = PointerEventData::Button::Left;
  d.scrollDelta = in.mouseScrollDelta();
  // A locked cursor points at no interface.
  if (in.cursorLockState() == CursorLockMode::Locked)
    d.hit = nullptr;
  else
    Raycast(d);
  // The press step goes first: a press zeroes delta, so no drag starts in the same frame, and a
  // release clears pointerDrag, so no drag event follows the end of one.
  ProcessPress(d, in.GetMouseButtonDown(0), in.GetMouseButtonUp(0), false);
  ProcessMove(d);
  ProcessDrag(d);
  if (d.scrollDelta != glm::vec2(0.0f) && d.hit.get())
    ExecuteHierarchy<IScrollHandler>(world_, d.hit.get(), [&](IScrollHandler& h) { h.OnScroll(d); });
}

void EventSystem::ProcessTouches() {
  Input& in = Input::Get();
  for (const Touch& t : in.touches()) {
    bool made = !pointers_.count(t.fingerId);
    PointerEventData& d = Pointer(t.fingerId);
    d.delta = made || t.phase == TouchPhase::Began ? glm::vec2(0.0f) : t.position - d.position;
    d.position = t.position;
    d.button = PointerEventData::Button::Left;
    Raycast(d);
    bool pressed = t.phase == TouchPhase::Began;
    bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // A touch first seen as already over still goes through here with no effect; the release is
    // handled below, after the cancel check.
    ProcessPress(d, pressed, false, true);
    if (!released) {
      ProcessMove(d);
      ProcessDrag(d);
    } else {
      if (t.phase == TouchPhase::Canceled) d.eligibleForClick = false;  // a cancelled touch clicks nothing
      // A cancelled touch still gets up, end-drag and exit, so that handlers can undo their
      // pressed state.
      ProcessPress(d, false, true, true);
      pointers_.erase(t.fingerId);
    }
  }
}

void EventSystem::ProcessTyping() {
  Object* o = selected_.get();
  if (!o) return;
  InputField* field = o->GetComponent<InputField>();
  if (!field || !field->isFocused()) return;
  Input& in = Input::Get();
  world_.Guard("text input", field, [&] { field->ProcessTyping(in.inputString(), in.GetKeyDown("escape")); });
}

void EventSystem::Process() {
  // A second call within the same frame number is ignored, so that button edges are not delivered
  // twice.
  if (processedFrame_ == world_.time.frameCount) return;
  processedFrame_ = world_.time.frameCount;
  // Rectangles have to be current before any raycast, or pointers would hit where things stood
  // earlier.
  UpdateLayout();
  if (Input::Get().touchCount() > 0)
    ProcessTouches();
  else
    ProcessMouse();
  ProcessTyping();
  for (Selectable* s : world_.FindAll<Selectable>()) s->UpdateTint();
}

// By hand.

void EventSystem::PointerDown(int pointerId, glm::vec2 screen) {
  PointerEventData& d = Pointer(pointerId);
  d.position = screen;
  d.delta = glm::vec2(0.0f);
  d.button = PointerEventData::Button::Left;
  Raycast(d);
  // Pointers driven by hand count as touches: enter comes with the press and exit with the
  // release.
  ProcessPress(d, true, false, true);
}

void EventSystem::PointerMove(int pointerId, glm::vec2 screen) {
  PointerEventData& d = Pointer(pointerId);
  d.delta = screen - d.position;
  d.position = screen;
  Raycast(d);
  ProcessMove(d);
  ProcessDrag(d);
}

void EventSystem::PointerUp(int pointerId, glm::vec2 screen) {
  PointerEventData& d = Pointer(pointerId);
  // Delivers enter, exit and drag for the last stretch before the release.
  if (screen != d.position) PointerMove(pointerId, screen);
  // Cast again even without movement, since the interface may have changed under the pointer since
  // the press.
  Raycast(d);
  ProcessPress(d, false, true, true);
  pointers_.erase(pointerId);
}

bool EventSystem::Tap(Object& object, std::string* why) {
  auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  const std::string name = "'" + object.name + "'";
  if (!object.alive() || !object.activeInHierarchy()) return refuse(name + " is not active");
  // May be called between frames, so the rectangles are brought up to date before the middle is
  // computed.
  UpdateLayout();
  Selectable* control = object.GetComponent<Selectable>();
  Graphic* target = nullptr;
  if (control && control->targetGraphic.get() && control->targetGraphic->raycastTarget &&
      control->targetGraphic->isActiveAndEnabled())
    target = control->targetGraphic.get();
  // Without a usable target graphic on the control, the first enabled raycast target in the
  // object's tree is taken.
  if (!target)
    for (Graphic* g : object.GetComponentsInChildren<Graphic>())
      if (g->isActiveAndEnabled() && g->raycastTarget) {
        target = g;
        break;
      }
  RectTransform* rt = target ? target->rectTransform() : nullptr;
  if (!rt) return refuse(name + " has no raycast target");
  auto corners = rt->worldCorners();
  glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
  Graphic* top = RaycastTop(centre);
  if (!top)
    return refuse(name + " takes no pointers at its middle (hidden, clipped or not blocking raycasts)");
  // A hit on a child, such as a button's label, counts as the object; a hit on a parent or sibling
  // means it is covered.
  if (!IsSelfOrBelow(top->object(), object))
    return refuse(name + " is covered by '" + top->object().name + "'");
  if (control && !control->IsInteractable()) return refuse(name + " is not interactable");
  PointerDown(kTapPointer, centre);
  PointerUp(kTapPointer, centre);
  // True says the press and release were routed, not that a handler acted on them.
  return true;
}

bool TapObject(World& world, std::string_view name, std::string* why) {
  Object* o = world.FindObject(name);
  if (!o) {
    if (why) *why = "no active object named '" + std::string(name) + "'";
    return false;
  }
  return EventSystem::For(world).Tap(*o, why);
}

}  // namespace engine
