// The leaderboard page: reads /api/v1/boards and draws the chosen list. Every text
// from the server goes into the page with textContent, never as markup.
"use strict";

(() => {
  const TEXTS = {
    en: {
      title: "Gravewick leaderboard",
      today: "Today",
      yesterday: "Yesterday",
      score: "Score",
      kills: "Kills",
      time: "Survival time",
      rank: "Rank",
      character: "Character",
      name: "Name",
      level: "Level",
      loading: "Loading…",
      empty: "No results yet.",
      unnamed: "(no name)",
      offline: "The server cannot be reached; trying again.",
      updated: "Updated",
      day: "Day",
      list: "List",
    },
    ko: {
      title: "Gravewick 순위표",
      today: "오늘",
      yesterday: "어제",
      score: "점수",
      kills: "처치 수",
      time: "생존 시간",
      rank: "순위",
      character: "캐릭터",
      name: "이름",
      level: "레벨",
      loading: "불러오는 중…",
      empty: "아직 기록이 없습니다.",
      unnamed: "(이름 없음)",
      offline: "서버에 연결할 수 없습니다. 다시 시도합니다.",
      updated: "갱신",
      day: "날짜",
      list: "순위 종류",
    },
  };
  const FIGURES = ["score", "kills", "time"];
  // The game shows these faces for character indices 0 to 3.
  const FACES = [2, 3, 1, 0];

  function pickLanguage() {
    const wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || "en"];
    for (const tag of wanted) {
      const base = String(tag).toLowerCase().split("-")[0];
      if (base in TEXTS) return base;
    }
    return "en";
  }

  const lang = pickLanguage();
  const text = TEXTS[lang];
  const numbers = new Intl.NumberFormat(lang === "ko" ? "ko-KR" : "en-US");
  const clock = new Intl.DateTimeFormat(lang === "ko" ? "ko-KR" : "en-US", { hour: "2-digit", minute: "2-digit", second: "2-digit" });

  // ?every=SECONDS sets the refresh period (a wall display may want it shorter).
  const params = new URLSearchParams(location.search);
  const every = Math.max(1, Math.min(3600, Number(params.get("every")) || 30));

  const state = { day: "today", type: 0 };
  const hash = location.hash.replace("#", "").split("/");
  if (hash[0] === "yesterday") state.day = "yesterday";
  if (["0", "1", "2"].includes(hash[1])) state.type = Number(hash[1]);

  const $ = (id) => document.getElementById(id);
  const rows = $("rows");
  const status = $("status");
  let generation = 0;  // a reply for a tab that is no longer chosen is dropped

  function applyTexts() {
    document.documentElement.lang = lang;
    document.title = text.title;
    for (const el of document.querySelectorAll("[data-text]")) el.textContent = text[el.dataset.text];
    document.querySelector("nav.days").setAttribute("aria-label", text.day);
    document.querySelector("nav.lists").setAttribute("aria-label", text.list);
  }

  function figureText(type, entry) {
    if (type === 1) return numbers.format(entry.kills);
    if (type === 2) {
      const t = entry.time;
      const m = Math.floor(t / 60);
      const s = String(t % 60).padStart(2, "0");
      return m >= 60 ? `${Math.floor(m / 60)}:${String(m % 60).padStart(2, "0")}:${s}` : `${m}:${s}`;
    }
    return numbers.format(entry.score);
  }

  function cell(cls, content) {
    const td = document.createElement("td");
    td.className = cls;
    if (content !== undefined) td.textContent = content;
    return td;
  }

  function draw(board) {
    const list = [];
    for (const entry of board.entries) {
      const tr = document.createElement("tr");
      tr.className = "entry" + (entry.rank <= 3 ? ` top${entry.rank}` : "");
      tr.append(cell("rank", String(entry.rank)));
      const face = cell("face");
      if (Number.isInteger(entry.character) && entry.character >= 0 && entry.character < FACES.length) {
        const img = document.createElement("img");
        img.src = `/static/face-${FACES[entry.character]}.svg`;
        img.alt = "";
        img.width = 36;
        img.height = 36;
        img.dataset.character = String(entry.character);
        face.append(img);
      }
      tr.append(face);
      const name = cell("name", entry.name || text.unnamed);
      if (!entry.name) name.classList.add("unnamed");
      tr.append(name);
      tr.append(cell("level", String(entry.level)));
      tr.append(cell("figure", figureText(board.type, entry)));
      list.push(tr);
    }
    rows.replaceChildren(...list);
    $("empty").hidden = list.length > 0;
    $("board").hidden = list.length === 0;
    $("figure-head").textContent = text[FIGURES[board.type]];
    $("date").textContent = board.date;
    $("updated").textContent = `${text.updated} ${clock.format(new Date())}`;
    status.textContent = "";
    status.classList.remove("error");
    document.body.dataset.loaded = `${board.board}/${board.type}`;
  }

  async function load() {
    const mine = ++generation;
    try {
      const res = await fetch(`/api/v1/boards/${state.day}?type=${state.type}`, { headers: { Accept: "application/json" } });
      if (!res.ok) throw new Error(`HTTP ${res.status}`);
      const board = await res.json();
      if (mine === generation) draw(board);
    } catch (e) {
      if (mine !== generation) return;
      status.textContent = text.offline;
      status.classList.add("error");
    }
  }

  function choose(day, type) {
    state.day = day;
    state.type = type;
    for (const b of document.querySelectorAll("nav.days button")) b.setAttribute("aria-pressed", String(b.dataset.day === day));
    for (const b of document.querySelectorAll("nav.lists button")) b.setAttribute("aria-pressed", String(Number(b.dataset.type) === type));
    history.replaceState(null, "", `${location.pathname}${location.search}#${day}/${type}`);
    load();
  }

  applyTexts();
  for (const b of document.querySelectorAll("nav.days button")) b.addEventListener("click", () => choose(b.dataset.day, state.type));
  for (const b of document.querySelectorAll("nav.lists button")) b.addEventListener("click", () => choose(state.day, Number(b.dataset.type)));
  choose(state.day, state.type);
  setInterval(load, every * 1000);
})();
