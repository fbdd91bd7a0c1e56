// Tells what the video and the picture are doing, and turns the page from grey to blue
// once the picture has been decoded and the video plays.
const clip = document.getElementById('clip');
const picture = document.getElementById('picture');
const clipState = document.getElementById('clip-state');
const pictureState = document.getElementById('picture-state');
let loops = 0;
let last = 0;
let pictureReady = false;
let played = false;

// Once both have shown, the page stays blue, through every loop of the video.
function update() {
  played = played || (!clip.paused && clip.currentTime > 0.5);
  if (played && pictureReady) document.body.classList.add('playing');
}

clip.addEventListener('timeupdate', () => {
  if (clip.currentTime < last) loops += 1;
  last = clip.currentTime;
  clipState.textContent = 'Video playing: ' + clip.currentTime.toFixed(1) + ' s, looped ' + loops + ' times';
  update();
});

picture.decode().then(() => {
  pictureReady = true;
  pictureState.textContent = 'Picture ' + picture.naturalWidth + ' x ' + picture.naturalHeight + ' pixels';
  update();
}, () => { pictureState.textContent = 'The picture did not load'; });
