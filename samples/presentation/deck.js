// Shows the slides one after the other, each for SLIDE_SECONDS, and starts again after the
// last; the bar at the bottom fills while a slide is shown.
const SLIDE_SECONDS = 4;

const slides = document.querySelectorAll('.slide');
const bar = document.querySelector('.progress .bar');
const number = document.querySelector('.progress .number');
let current = -1;

function show(next) {
  if (current >= 0) slides[current].classList.remove('shown');
  current = next % slides.length;
  slides[current].classList.add('shown');
  number.textContent = (current + 1) + ' / ' + slides.length;
  bar.style.transition = 'none';
  bar.style.width = '0';
  // The bar starts empty, then fills over the slide's time.
  requestAnimationFrame(() => requestAnimationFrame(() => {
    bar.style.transition = 'width ' + SLIDE_SECONDS + 's linear';
    bar.style.width = '100%';
  }));
}

show(0);
setInterval(() => show(current + 1), SLIDE_SECONDS * 1000);
