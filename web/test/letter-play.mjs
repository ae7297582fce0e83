// Plays one letter through its four puzzles the way a child does, driven
// by the control mode's answers (object paths, fields and positions):
//   the menu's Play, the letter's button, the letter's pieces onto their
//   slots, the right letter among three, the animal's pieces, then the
//   crabs' pictures and the pictures in the water, each onto its place.
// `driver` gives the moves: control(line) -> answer object, tap(path),
// drag(path, toPath), pause(ms). Throws with what it was waiting for.

function component(object, type) {
  return object && object.components.find((c) => c.type === type);
}

export class LetterPlay {
  constructor(driver, { timeoutMs = 60000, log = () => {} } = {}) {
    this.driver = driver;
    this.timeoutMs = timeoutMs;
    this.log = log;
  }

  async state() {
    const s = await this.driver.control('state');
    if (!s.ok) throw new Error('state: ' + s.error);
    this.objects = new Map(s.objects.map((o) => [o.path, o]));
    return s;
  }

  shown(path) {
    const o = this.objects.get(path);
    return Boolean(o && o.active_in_hierarchy);
  }

  // Polls the state until ready(state) holds.
  async until(what, ready, timeoutMs = this.timeoutMs) {
    const give_up = Date.now() + timeoutMs;
    for (;;) {
      const s = await this.state();
      if (ready(s)) return s;
      if (Date.now() > give_up) throw new Error('waited ' + timeoutMs / 1000 + ' s for ' + what);
      await this.driver.pause(100);
    }
  }

  async scene(name) {
    await this.until('the scene ' + name, (s) => s.scene.name === name);
    await this.driver.pause(500);  // its opening
  }

  // Every piece's collider is on and it is showing: the crabs have brought them.
  async piecesReady(what, paths) {
    await this.until(what, () => paths.length > 0 && paths.every((p) => {
      const o = this.objects.get(p);
      const box = component(o, 'BoxCollider');
      return o && o.active_in_hierarchy && (!box || box.enabled);
    }));
    await this.driver.pause(300);
  }

  async tapWhenShown(path) {
    await this.until(path, () => this.shown(path));
    await this.driver.pause(300);
    this.log('tap ' + path);
    await this.driver.tap(path);
  }

  async dragOnto(piece, slot) {
    this.log('drag ' + piece + ' -> ' + slot);
    await this.driver.drag(piece, slot);
    await this.driver.pause(400);
  }

  board(type) {
    for (const o of this.objects.values()) {
      const c = component(o, type);
      if (c) return c.fields;
    }
    throw new Error('no ' + type + ' in the scene');
  }

  slotOf(path) {
    const drag = component(this.objects.get(path), 'Drag') || component(this.objects.get(path), 'DragPuzzle');
    return drag ? drag.fields.pecice : null;
  }

  async play(letter) {
    await this.scene('MainMenu');
    await this.tapWhenShown('Canvas/Play');
    await this.scene('LetterSelection');
    await this.pressLetter(letter);
    await this.scene('LetterPuzzles');
    await this.letterBoard();
    await this.tapWhenShown('Canvas/Next');
    await this.scene('PicturePuzzles');
    await this.pictureBoard();
    await this.until('the next-letter button', () => this.shown('Canvas/NextLetter'));
  }

  async pressLetter(letter) {
    await this.state();
    let button = null;
    for (const o of this.objects.values()) {
      const c = component(o, 'ButtonClick');
      if (c && c.fields.clickIndux === letter) button = o.path;
    }
    if (!button) throw new Error('no button for letter ' + letter);
    for (let page = 0; ; ++page) {
      const w = await this.driver.control('where ' + button);
      if (Math.abs(w.at[0]) <= 800) break;
      if (page === 4) throw new Error('the strip never brought letter ' + letter + ' on screen');
      await this.driver.tap('Canvas/Prev');
      await this.driver.pause(1200);
    }
    await this.tapWhenShown(button);
  }

  async letterBoard() {
    await this.state();
    const board = this.board('AlphabetPiecesScritps');
    // Puzzle 1: the letter's pieces, then the letter among three.
    await this.piecesReady("the letter's pieces", board.FirstLatterBoxesCollider);
    for (const piece of board.FirstLatterBoxesCollider) await this.dragOnto(piece, this.slotOf(piece));
    await this.tapWhenShown('Canvas/NextStage');
    await this.piecesReady('the candidate letters', board.FullLatterBoxesCollider);
    const right = board.FullLatterBoxesCollider.find((p) => this.slotOf(p));
    await this.dragOnto(right, this.slotOf(right));
    // Puzzle 2: the animal, each piece once its slot shows.
    const crabs = [...this.objects.keys()].filter((p) => p.startsWith(board.CrabAnimalHold + '/') && p.endsWith('/Piece'));
    await this.piecesReady("the animal's pieces", crabs);
    for (let round = 0; round < crabs.length; ++round) {
      await this.state();
      const next = crabs.find((p) => this.shown(p) && this.slotOf(p) && this.shown(this.slotOf(p)));
      if (!next) throw new Error('no animal piece has its slot showing');
      await this.dragOnto(next, this.slotOf(next));
    }
  }

  async pictureBoard() {
    await this.state();
    const board = this.board('AlphabetDragPiecesScritps');
    // Puzzle 3: the crabs' pictures.
    await this.piecesReady("the crabs' pictures", board.FirstLatterBoxesCollider);
    for (const picture of board.FirstLatterBoxesCollider) await this.dragOnto(picture, this.slotOf(picture));
    await this.tapWhenShown('Canvas/NextStage');
    // Puzzle 4: the pictures in the water, once the water has moved aside.
    const water = board.DragPieceHoldWaterLayer;
    let pictures = [];
    await this.until('the pictures in the water', () => {
      pictures = [...this.objects.values()]
        .filter((o) => o.path.startsWith(water + '/') && component(o, 'DragPuzzle') && o.active_in_hierarchy)
        .map((o) => o.path);
      return pictures.length > 0;
    });
    await this.piecesReady('the pictures in the water', pictures);
    for (const picture of pictures) await this.dragOnto(picture, this.slotOf(picture));
  }
}
